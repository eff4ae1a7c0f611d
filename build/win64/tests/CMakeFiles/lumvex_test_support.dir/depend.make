# Empty dependencies file for lumvex_test_support.
# This may be replaced when dependencies are built.

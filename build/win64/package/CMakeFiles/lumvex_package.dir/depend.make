# Empty dependencies file for lumvex_package.
# This may be replaced when dependencies are built.

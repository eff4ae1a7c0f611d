# Empty dependencies file for lumvex_host.
# This may be replaced when dependencies are built.

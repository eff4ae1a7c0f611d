# Empty dependencies file for lumvex_win.
# This may be replaced when dependencies are built.

file(REMOVE_RECURSE
  "liblumvex_win.a"
)

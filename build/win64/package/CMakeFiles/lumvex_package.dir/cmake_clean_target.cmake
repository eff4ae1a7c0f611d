file(REMOVE_RECURSE
  "liblumvex_package.a"
)

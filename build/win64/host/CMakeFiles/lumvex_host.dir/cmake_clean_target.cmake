file(REMOVE_RECURSE
  "liblumvex_host.a"
)

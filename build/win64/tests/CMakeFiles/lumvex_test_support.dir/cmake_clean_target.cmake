file(REMOVE_RECURSE
  "liblumvex_test_support.a"
)

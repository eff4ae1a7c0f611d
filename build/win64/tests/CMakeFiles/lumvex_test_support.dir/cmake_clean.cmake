file(REMOVE_RECURSE
  "CMakeFiles/lumvex_test_support.dir/support/TestMain.cpp.obj"
  "CMakeFiles/lumvex_test_support.dir/support/TestMain.cpp.obj.d"
  "CMakeFiles/lumvex_test_support.dir/support/TestSupport.cpp.obj"
  "CMakeFiles/lumvex_test_support.dir/support/TestSupport.cpp.obj.d"
  "liblumvex_test_support.a"
  "liblumvex_test_support.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/lumvex_test_support.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

file(REMOVE_RECURSE
  "CMakeFiles/lumvex_package.dir/FileSystem.cpp.obj"
  "CMakeFiles/lumvex_package.dir/FileSystem.cpp.obj.d"
  "CMakeFiles/lumvex_package.dir/Package.cpp.obj"
  "CMakeFiles/lumvex_package.dir/Package.cpp.obj.d"
  "CMakeFiles/lumvex_package.dir/PackageEntry.cpp.obj"
  "CMakeFiles/lumvex_package.dir/PackageEntry.cpp.obj.d"
  "CMakeFiles/lumvex_package.dir/PackageRecord.cpp.obj"
  "CMakeFiles/lumvex_package.dir/PackageRecord.cpp.obj.d"
  "CMakeFiles/lumvex_package.dir/PathMapping.cpp.obj"
  "CMakeFiles/lumvex_package.dir/PathMapping.cpp.obj.d"
  "liblumvex_package.a"
  "liblumvex_package.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/lumvex_package.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

file(REMOVE_RECURSE
  "CMakeFiles/lumvex_host.dir/HostRuntime.cpp.obj"
  "CMakeFiles/lumvex_host.dir/HostRuntime.cpp.obj.d"
  "liblumvex_host.a"
  "liblumvex_host.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/lumvex_host.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

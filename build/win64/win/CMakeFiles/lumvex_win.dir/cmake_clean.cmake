file(REMOVE_RECURSE
  "CMakeFiles/lumvex_win.dir/AnsiText.cpp.obj"
  "CMakeFiles/lumvex_win.dir/AnsiText.cpp.obj.d"
  "CMakeFiles/lumvex_win.dir/Archive.cpp.obj"
  "CMakeFiles/lumvex_win.dir/Archive.cpp.obj.d"
  "CMakeFiles/lumvex_win.dir/CodePage.cpp.obj"
  "CMakeFiles/lumvex_win.dir/CodePage.cpp.obj.d"
  "CMakeFiles/lumvex_win.dir/Errors.cpp.obj"
  "CMakeFiles/lumvex_win.dir/Errors.cpp.obj.d"
  "CMakeFiles/lumvex_win.dir/File.cpp.obj"
  "CMakeFiles/lumvex_win.dir/File.cpp.obj.d"
  "CMakeFiles/lumvex_win.dir/FileFind.cpp.obj"
  "CMakeFiles/lumvex_win.dir/FileFind.cpp.obj.d"
  "CMakeFiles/lumvex_win.dir/FileStatus.cpp.obj"
  "CMakeFiles/lumvex_win.dir/FileStatus.cpp.obj.d"
  "CMakeFiles/lumvex_win.dir/MessageBox.cpp.obj"
  "CMakeFiles/lumvex_win.dir/MessageBox.cpp.obj.d"
  "CMakeFiles/lumvex_win.dir/StringTable.cpp.obj"
  "CMakeFiles/lumvex_win.dir/StringTable.cpp.obj.d"
  "liblumvex_win.a"
  "liblumvex_win.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/lumvex_win.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

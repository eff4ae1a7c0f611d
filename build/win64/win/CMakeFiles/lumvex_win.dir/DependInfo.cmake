
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/win/AnsiText.cpp" "win/CMakeFiles/lumvex_win.dir/AnsiText.cpp.obj" "gcc" "win/CMakeFiles/lumvex_win.dir/AnsiText.cpp.obj.d"
  "/work/main/win/Archive.cpp" "win/CMakeFiles/lumvex_win.dir/Archive.cpp.obj" "gcc" "win/CMakeFiles/lumvex_win.dir/Archive.cpp.obj.d"
  "/work/main/win/CodePage.cpp" "win/CMakeFiles/lumvex_win.dir/CodePage.cpp.obj" "gcc" "win/CMakeFiles/lumvex_win.dir/CodePage.cpp.obj.d"
  "/work/main/win/Errors.cpp" "win/CMakeFiles/lumvex_win.dir/Errors.cpp.obj" "gcc" "win/CMakeFiles/lumvex_win.dir/Errors.cpp.obj.d"
  "/work/main/win/File.cpp" "win/CMakeFiles/lumvex_win.dir/File.cpp.obj" "gcc" "win/CMakeFiles/lumvex_win.dir/File.cpp.obj.d"
  "/work/main/win/FileFind.cpp" "win/CMakeFiles/lumvex_win.dir/FileFind.cpp.obj" "gcc" "win/CMakeFiles/lumvex_win.dir/FileFind.cpp.obj.d"
  "/work/main/win/FileStatus.cpp" "win/CMakeFiles/lumvex_win.dir/FileStatus.cpp.obj" "gcc" "win/CMakeFiles/lumvex_win.dir/FileStatus.cpp.obj.d"
  "/work/main/win/MessageBox.cpp" "win/CMakeFiles/lumvex_win.dir/MessageBox.cpp.obj" "gcc" "win/CMakeFiles/lumvex_win.dir/MessageBox.cpp.obj.d"
  "/work/main/win/StringTable.cpp" "win/CMakeFiles/lumvex_win.dir/StringTable.cpp.obj" "gcc" "win/CMakeFiles/lumvex_win.dir/StringTable.cpp.obj.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")


# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/tests/support/TestMain.cpp" "tests/CMakeFiles/lumvex_test_support.dir/support/TestMain.cpp.obj" "gcc" "tests/CMakeFiles/lumvex_test_support.dir/support/TestMain.cpp.obj.d"
  "/work/main/tests/support/TestSupport.cpp" "tests/CMakeFiles/lumvex_test_support.dir/support/TestSupport.cpp.obj" "gcc" "tests/CMakeFiles/lumvex_test_support.dir/support/TestSupport.cpp.obj.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/build/win64/package/CMakeFiles/lumvex_package.dir/DependInfo.cmake"
  "/work/main/build/win64/googletest/googletest/CMakeFiles/gtest.dir/DependInfo.cmake"
  "/work/main/build/win64/host/CMakeFiles/lumvex_host.dir/DependInfo.cmake"
  "/work/main/build/win64/win/CMakeFiles/lumvex_win.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")

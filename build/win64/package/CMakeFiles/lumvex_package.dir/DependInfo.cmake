
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/package/FileSystem.cpp" "package/CMakeFiles/lumvex_package.dir/FileSystem.cpp.obj" "gcc" "package/CMakeFiles/lumvex_package.dir/FileSystem.cpp.obj.d"
  "/work/main/package/Package.cpp" "package/CMakeFiles/lumvex_package.dir/Package.cpp.obj" "gcc" "package/CMakeFiles/lumvex_package.dir/Package.cpp.obj.d"
  "/work/main/package/PackageEntry.cpp" "package/CMakeFiles/lumvex_package.dir/PackageEntry.cpp.obj" "gcc" "package/CMakeFiles/lumvex_package.dir/PackageEntry.cpp.obj.d"
  "/work/main/package/PackageRecord.cpp" "package/CMakeFiles/lumvex_package.dir/PackageRecord.cpp.obj" "gcc" "package/CMakeFiles/lumvex_package.dir/PackageRecord.cpp.obj.d"
  "/work/main/package/PathMapping.cpp" "package/CMakeFiles/lumvex_package.dir/PathMapping.cpp.obj" "gcc" "package/CMakeFiles/lumvex_package.dir/PathMapping.cpp.obj.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/build/win64/host/CMakeFiles/lumvex_host.dir/DependInfo.cmake"
  "/work/main/build/win64/win/CMakeFiles/lumvex_win.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")

# CMake generated Testfile for 
# Source directory: /work/main
# Build directory: /work/main/build/win64
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
subdirs("win")
subdirs("host")
subdirs("package")
subdirs("packaging")
subdirs("install")
subdirs("app")
subdirs("tools/lvp")
subdirs("tests")

# Cross build for arm64 phones with Debian's aarch64 cross compiler (g++-aarch64-linux-gnu),
# against the arm64 builds of Qt, QCoro, SQLite and zlib unpacked into a sysroot of their own
# (CORVELA_ARM64_SYSROOT, by default build-arm64/sysroot). Qt's build tools (moc, qmlcachegen)
# are the machine's own: QT_HOST_PATH.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)

set(CORVELA_ARM64_SYSROOT "${CMAKE_CURRENT_LIST_DIR}/../build-arm64/sysroot" CACHE PATH
  "The arm64 packages' files")
set(CMAKE_SYSROOT ${CORVELA_ARM64_SYSROOT})
set(CMAKE_FIND_ROOT_PATH ${CORVELA_ARM64_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(QT_HOST_PATH /usr CACHE PATH "Where the machine's own Qt tools are")
# Test programs run under qemu, finding the arm64 libraries in the sysroot.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L ${CORVELA_ARM64_SYSROOT})

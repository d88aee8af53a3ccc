# make cross ARCH=arm64: see cross.cmake
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(GLUMP_DEB_ARCH arm64)
set(GLUMP_CROSS_TRIPLET aarch64-linux-gnu)
set(GLUMP_QEMU qemu-aarch64-static)
set(GLUMP_CROSS_SYSROOT OFF)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)

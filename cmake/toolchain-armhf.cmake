# make cross ARCH=armhf: see cross.cmake
set(CMAKE_SYSTEM_PROCESSOR arm)
set(GLUMP_DEB_ARCH armhf)
set(GLUMP_CROSS_TRIPLET arm-linux-gnueabihf)
set(GLUMP_QEMU qemu-arm-static)
set(GLUMP_CROSS_SYSROOT OFF)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)

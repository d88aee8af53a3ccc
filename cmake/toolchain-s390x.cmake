# make cross ARCH=s390x: see cross.cmake
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(GLUMP_DEB_ARCH s390x)
set(GLUMP_CROSS_TRIPLET s390x-linux-gnu)
set(GLUMP_QEMU qemu-s390x-static)
set(GLUMP_CROSS_SYSROOT glump4-cross/sysroot-s390x)
set(GLUMP_CROSS_CLANG ON)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)

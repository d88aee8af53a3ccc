# The handheld port's armhf build: against Debian 11 (glibc 2.31), made by
# scripts/make-sysroot.sh port armhf, so that the firmwares' older C libraries run it; see cross.cmake
set(CMAKE_SYSTEM_PROCESSOR arm)
set(GLUMP_DEB_ARCH armhf)
set(GLUMP_CROSS_TRIPLET arm-linux-gnueabihf)
set(GLUMP_QEMU qemu-arm-static)
set(GLUMP_CROSS_SYSROOT glump4-port/bullseye-armhf-r3)
set(GLUMP_CROSS_CLANG ON)
# the firmwares bring a libstdc++ of their own, of any age, and ArkOS stays on glibc 2.30
set(GLUMP_GLIBC_LIMIT 2.30)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libstdc++ -static-libgcc")
set(GLUMP_STATIC_ZLIB ON)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)

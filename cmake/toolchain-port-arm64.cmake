# The handheld port's arm64 build: against Debian 11 (glibc 2.31), made by
# scripts/make-sysroot.sh port arm64, so that the firmwares' older C libraries run it; see cross.cmake
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(GLUMP_DEB_ARCH arm64)
set(GLUMP_CROSS_TRIPLET aarch64-linux-gnu)
set(GLUMP_QEMU qemu-aarch64-static)
set(GLUMP_CROSS_SYSROOT glump4-port/bullseye-arm64-r3)
set(GLUMP_CROSS_CLANG ON)
# the firmwares bring a libstdc++ of their own, of any age, and ArkOS stays on glibc 2.30
set(GLUMP_GLIBC_LIMIT 2.30)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libstdc++ -static-libgcc")
set(GLUMP_STATIC_ZLIB ON)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)

# Cross builds for another Linux architecture; the tests run under qemu-user. Included by
# toolchain-<arch>.cmake, which sets GLUMP_CROSS_TRIPLET, GLUMP_QEMU, GLUMP_DEB_ARCH and the
# processor. The SDL 1.2 development files of the target cannot be installed beside the host's
# (they are not multiarch), so scripts/install-deps.sh unpacks them into a folder of their own;
# an architecture that dpkg cannot take as multiarch at all (s390x) and the handheld port (an
# older Debian) are built against a whole private sysroot, GLUMP_CROSS_SYSROOT, a folder below
# the cache made by scripts/make-sysroot.sh. Debian's cross g++ reads its own C library whatever
# --sysroot says, so a sysroot build compiles with clang (GLUMP_CROSS_CLANG), which takes the
# compiler runtime and libstdc++ of the sysroot's own gcc.
set(CMAKE_SYSTEM_NAME Linux)
if(GLUMP_CROSS_CLANG)
  set(CMAKE_CXX_COMPILER clang++)
  set(CMAKE_CXX_COMPILER_TARGET ${GLUMP_CROSS_TRIPLET})
else()
  set(CMAKE_CXX_COMPILER ${GLUMP_CROSS_TRIPLET}-g++)
endif()
set(CMAKE_LIBRARY_ARCHITECTURE ${GLUMP_CROSS_TRIPLET})

if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(GLUMP_CROSS_CACHE $ENV{XDG_CACHE_HOME}/glump4-cross)
else()
  set(GLUMP_CROSS_CACHE $ENV{HOME}/.cache/glump4-cross)
endif()

# pkg-config must see the target's .pc files only, never the host's
set(pc_dirs "")
if(GLUMP_CROSS_SYSROOT)
  set(sysroot ${GLUMP_CROSS_CACHE}/../${GLUMP_CROSS_SYSROOT})
  get_filename_component(sysroot ${sysroot} ABSOLUTE)
  set(CMAKE_SYSROOT ${sysroot})
  set(CMAKE_FIND_ROOT_PATH ${sysroot})
  # the emulator finds the target's loader and libraries there; the children that tests start
  # through binfmt_misc need QEMU_LD_PREFIX (make test sets it)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${GLUMP_QEMU} -L ${sysroot})
  set(ENV{PKG_CONFIG_SYSROOT_DIR} ${sysroot})
  # what the port builds for itself into the sysroot (scripts/build-port-deps.sh) comes first
  list(APPEND pc_dirs ${sysroot}/opt/glump4/lib/pkgconfig
    ${sysroot}/usr/lib/${GLUMP_CROSS_TRIPLET}/pkgconfig ${sysroot}/usr/share/pkgconfig)
else()
  set(dev ${GLUMP_CROSS_CACHE}/${GLUMP_DEB_ARCH})
  list(APPEND pc_dirs ${dev}/usr/lib/${GLUMP_CROSS_TRIPLET}/pkgconfig
    /usr/lib/${GLUMP_CROSS_TRIPLET}/pkgconfig /usr/share/pkgconfig)
  set(CMAKE_FIND_ROOT_PATH ${dev} /usr/lib/${GLUMP_CROSS_TRIPLET})
  set(CMAKE_CROSSCOMPILING_EMULATOR ${GLUMP_QEMU})
endif()
list(JOIN pc_dirs ":" pc_path)
set(ENV{PKG_CONFIG_LIBDIR} ${pc_path})
set(ENV{PKG_CONFIG_PATH} "")

# a sysroot holds everything the target links; a multiarch build also finds the host's
# /usr/lib/<triplet> (GoogleTest's package files)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
if(GLUMP_CROSS_SYSROOT)
  set(mode ONLY)
else()
  set(mode BOTH)
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ${mode})
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ${mode})
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ${mode})

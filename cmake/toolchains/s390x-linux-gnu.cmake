# s390x: big-endian and 64-bit. Its libraries come from a bare Debian root of
# that architecture used as the sysroot, DOLLWICK_SYSROOT (./setup test s390x
# makes it in build-s390x-root/): multiarch cannot install them beside this
# machine's own while the archive's s390x C library lags behind this one's.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE s390x-linux-gnu)
set(CMAKE_SYSROOT ${DOLLWICK_SYSROOT})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DOLLWICK_SYSROOT)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${DOLLWICK_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR} ${DOLLWICK_SYSROOT}/usr/lib/s390x-linux-gnu/pkgconfig:${DOLLWICK_SYSROOT}/usr/share/pkgconfig)
# Qt's tools (moc) are the root's: the build preset tells qemu-user where
# their libraries are.
set(QT_HOST_PATH /usr)
# The tests run through qemu-user, which finds the root's libraries; what
# they start, the kernel starts through it too, told of the root by the
# test preset's QEMU_LD_PREFIX.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-s390x-static -L ${DOLLWICK_SYSROOT})

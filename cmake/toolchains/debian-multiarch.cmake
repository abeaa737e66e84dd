# Cross builds with Debian's cross compilers and the target architecture's
# libraries installed beside this machine's own (multiarch: qt6-base-dev:arm64
# and the like, under /usr/lib/<triplet>/). Included by the toolchain file of
# each architecture, which sets DOLLWICK_TRIPLET, CMAKE_SYSTEM_PROCESSOR and
# DOLLWICK_QEMU, the name of qemu-user's program for that architecture.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_CXX_COMPILER ${DOLLWICK_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${DOLLWICK_TRIPLET})
# pkgconf:<architecture> names the wrapper that looks among that
# architecture's .pc files.
set(PKG_CONFIG_EXECUTABLE ${DOLLWICK_TRIPLET}-pkg-config)
# Qt's tools (moc) are this machine's own: qt6-base-dev-tools is one for all
# architectures.
set(QT_HOST_PATH /usr)
# The tests and what they start run through qemu-user.
set(CMAKE_CROSSCOMPILING_EMULATOR ${DOLLWICK_QEMU})

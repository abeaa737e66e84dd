# armhf: 32-bit ARM, where size_t and pointers are 32 bits. See
# debian-multiarch.cmake.
set(DOLLWICK_TRIPLET arm-linux-gnueabihf)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(DOLLWICK_QEMU qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-multiarch.cmake)

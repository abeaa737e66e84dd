# arm64: the Raspberry Pi's Debian, ARM laptops. See debian-multiarch.cmake.
set(DOLLWICK_TRIPLET aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(DOLLWICK_QEMU qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian-multiarch.cmake)

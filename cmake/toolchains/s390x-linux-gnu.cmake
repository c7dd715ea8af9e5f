# SPDX-License-Identifier: GPL-3.0-or-later
# Builds for Debian's s390x (IBM Z: 64-bit and big-endian): cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/s390x-linux-gnu.cmake
# (needs crossbuild-essential-s390x and qt6-base-dev:s390x, and qemu-user for the tests)
set(bookorder_target s390x-linux-gnu)
set(bookorder_qemu qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-multiarch.cmake)

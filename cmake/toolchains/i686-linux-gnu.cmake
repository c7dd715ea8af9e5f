# SPDX-License-Identifier: GPL-3.0-or-later
# Builds for Debian's i386 (32-bit x86: long, pointers and size_t of 32 bits), whose binaries an
# amd64 machine runs as they are: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/i686-linux-gnu.cmake
# (needs crossbuild-essential-i386 and qt6-base-dev:i386)
set(bookorder_target i686-linux-gnu)
set(bookorder_qemu "")
include(${CMAKE_CURRENT_LIST_DIR}/debian-multiarch.cmake)

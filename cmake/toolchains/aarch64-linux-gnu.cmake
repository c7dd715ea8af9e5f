# SPDX-License-Identifier: GPL-3.0-or-later
# Builds for Debian's arm64 (64-bit ARM, which Raspberry Pi OS 64-bit is): cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake
# (needs crossbuild-essential-arm64 and qt6-base-dev:arm64, and qemu-user for the tests)
set(bookorder_target aarch64-linux-gnu)
set(bookorder_qemu qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-multiarch.cmake)

# SPDX-License-Identifier: GPL-3.0-or-later
# Builds for :
# cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/.cmake (needs crossbuild-essential- and
# qt6-base-dev:)
set(bookorder_target )
set(bookorder_qemu )
include(${CMAKE_CURRENT_LIST_DIR}/debian-multiarch.cmake)

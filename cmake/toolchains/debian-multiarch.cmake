# SPDX-License-Identifier: GPL-3.0-or-later
# A cross build for another of Debian's architectures on this machine, included by the toolchain
# file named for it once it has set bookorder_target (the GNU triplet) and bookorder_qemu (the
# qemu-user program that runs its binaries, or nothing where this machine runs them itself): the
# compilers of its crossbuild-essential, and its libraries, Qt's among them, installed beside this
# machine's own through multiarch (dpkg --add-architecture; qt6-base-dev:ARCH).
set(CMAKE_SYSTEM_NAME Linux)
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR "${bookorder_target}")
set(CMAKE_LIBRARY_ARCHITECTURE ${bookorder_target})
set(CMAKE_C_COMPILER ${bookorder_target}-gcc)
set(CMAKE_CXX_COMPILER ${bookorder_target}-g++)
set(PKG_CONFIG_EXECUTABLE ${bookorder_target}-pkg-config)
# What runs the tests, no emulator being registered with the kernel: qemu-user, which loads them with
# the target's loader and C library, installed with its Qt through multiarch. Not those of the
# cross compiler's folder (-L /usr/TRIPLET): Qt's tests ran at full load without end on them.
if(bookorder_qemu)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${bookorder_qemu})
endif()
# Qt's build tools (moc, rcc, uic) are this machine's, from qt6-base-dev-tools, and Qt finds their
# CMake files by this machine's multiarch folder.
execute_process(COMMAND dpkg-architecture -qDEB_BUILD_MULTIARCH OUTPUT_VARIABLE bookorder_build_multiarch
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${bookorder_build_multiarch}/cmake)

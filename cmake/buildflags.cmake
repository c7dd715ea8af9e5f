# SPDX-License-Identifier: GPL-3.0-or-later
# The language level and the warnings every target of the project is built with, the desktop's
# and the web page's alike; BOOKORDER_WERROR makes the warnings errors.
add_library(bookorder_build_flags INTERFACE)
target_compile_features(bookorder_build_flags INTERFACE cxx_std_20)
target_compile_options(bookorder_build_flags INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
    -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough
    $<$<BOOL:${BOOKORDER_WERROR}>:-Werror>)

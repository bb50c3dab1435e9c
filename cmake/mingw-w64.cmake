# Cross-builds for 64-bit Windows with Debian's mingw-w64 (the posix flavour, which std::mutex and
# std::thread need) against the Qt that `tools/bootstrap --windows` builds; tests run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingwTriple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingwTriple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingwTriple}-g++-posix)
set(CMAKE_RC_COMPILER ${mingwTriple}-windres)

include("${CMAKE_CURRENT_LIST_DIR}/WindowsQt.cmake")

set(CMAKE_FIND_ROOT_PATH "${windowsQt}" /usr/${mingwTriple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(QT_HOST_PATH /usr)
# Debian keeps the host Qt's packages in its multiarch folder, not in QT_HOST_PATH/lib/cmake.
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

# zlib as a static library, as bootstrap builds brotli and zstd: no DLL of theirs to ship.
set(ZLIB_USE_STATIC_LIBS ON)
# The libraries bootstrap builds beside Qt describe themselves to pkg-config there alone.
set(ENV{PKG_CONFIG_LIBDIR} "${windowsQt}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Qt's DLLs and the compiler's runtime lie in one folder, which tools/wine-run gives Wine, in a
# prefix of the build's own.
get_filename_component(sourceDir "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR env "NORVO_WINDOWS_QT=${windowsQt}" "NORVO_WINDOWS_BUILD=${CMAKE_BINARY_DIR}"
                                     "${sourceDir}/tools/wine-run")

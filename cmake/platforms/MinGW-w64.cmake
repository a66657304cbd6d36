# Cross-compiling for x86_64 Windows with Debian's mingw-w64, POSIX threads
# variant (the win32 variant has no std::mutex, which LLVM needs):
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/platforms/MinGW-w64.cmake ...
# Programs are linked fully statically, so they import nothing but Windows
# system DLLs, and run on Linux under wine, which this file names as the
# emulator for tests and for programs run during the build.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QX_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QX_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QX_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QX_MINGW_TRIPLE}-windres)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Libraries and headers come from the mingw sysroot only; packages too, or
# the host's Linux ones would be taken. LLVM is found through LLVM_DIR.
set(CMAKE_FIND_ROOT_PATH /usr/${QX_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian 12's wine64 has no command on PATH. Its prefix lives in the build
# folder, never in the user's home; WINEDEBUG=-all keeps wine's own messages
# off the programs' standard error.
set(QX_WINE /usr/lib/wine/wine64 CACHE FILEPATH "wine's 64-bit loader")
set(QX_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix CACHE PATH
  "The wine prefix of this build folder")
set(CMAKE_CROSSCOMPILING_EMULATOR
  env WINEPREFIX=${QX_WINEPREFIX} WINEDEBUG=-all timeout 300 ${QX_WINE})

# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the posix-thread compilers, which
# give std::thread and the C++ runtime Qt was built with). Used through Qt's own
# qt.toolchain.cmake, which chain-loads this file (scripts/windows-build), or directly when
# building Qt itself (scripts/windows-qt).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TZ58_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TZ58_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TZ58_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TZ58_MINGW_PREFIX}-windres)

# Headers, libraries and CMake packages come from the Windows sysroot (and from the Qt prefix,
# which Qt's toolchain file adds); programs run during the build are the host's.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${TZ58_MINGW_PREFIX})
# Prefixes given in CMAKE_PREFIX_PATH (the Windows Google Benchmark of scripts/windows-benchmark)
# hold Windows libraries too: searched where they are, not inside the MinGW sysroot.
foreach(prefix IN LISTS CMAKE_PREFIX_PATH)
  list(APPEND CMAKE_FIND_ROOT_PATH "${prefix}")
endforeach()
list(REMOVE_DUPLICATES CMAKE_FIND_ROOT_PATH)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

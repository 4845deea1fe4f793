# Cross-builds for 64-bit Windows with Debian's MinGW-w64, POSIX-threads flavour (std::thread and
# std::mutex need it). Libraries are looked up in the prefix scripts/windows-deps.sh fills and in
# Debian's MinGW sysroot (zlib), never in the Linux system.
#
#   cmake -S . -B build-windows -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.toolchain.cmake \
#     -DBRIGHTLOOM_WINDOWS_DEPS=build-windows/deps
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_brightloom_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_brightloom_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_brightloom_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_brightloom_triple}-windres)
set(CMAKE_AR ${_brightloom_triple}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${_brightloom_triple}-gcc-ranlib-posix CACHE FILEPATH "")

# The prefix of the cross-built libraries. Passed down to try_compile projects, which read the
# toolchain file again.
set(BRIGHTLOOM_WINDOWS_DEPS "${CMAKE_CURRENT_LIST_DIR}/../build-windows/deps" CACHE PATH
    "Prefix holding the cross-built libraries (scripts/windows-deps.sh)")
get_filename_component(BRIGHTLOOM_WINDOWS_DEPS "${BRIGHTLOOM_WINDOWS_DEPS}" ABSOLUTE)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BRIGHTLOOM_WINDOWS_DEPS)

set(CMAKE_FIND_ROOT_PATH "${BRIGHTLOOM_WINDOWS_DEPS}" /usr/${_brightloom_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config sees only the prefix's .pc files, never the Linux ones.
set(ENV{PKG_CONFIG_LIBDIR} "${BRIGHTLOOM_WINDOWS_DEPS}/lib/pkgconfig:${BRIGHTLOOM_WINDOWS_DEPS}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Each program carries the GCC runtime, libstdc++ and winpthread inside it, so an .exe runs as it
# is, under Wine or copied to a Windows machine, with no DLLs to ship or find beside it.
# Debian's MinGW zlib ships a DLL import library beside the static one: take the static one.
set(ZLIB_USE_STATIC_LIBS ON)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")

# Test discovery and CTest run the programs through Wine.
find_program(BRIGHTLOOM_WINE NAMES wine wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(BRIGHTLOOM_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${BRIGHTLOOM_WINE}")
endif()
# The tests are listed when CTest runs, not after each link, so building needs no Wine set up.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

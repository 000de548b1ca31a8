# 64-bit Windows with Debian's MinGW-w64 (the -posix compilers: the -win32 ones have no
# std::thread). scripts/windows.sh passes it, for the libraries it builds and for the project.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VELTRO_MINGW x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${VELTRO_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VELTRO_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${VELTRO_MINGW}-windres)
set(CMAKE_AR ${VELTRO_MINGW}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${VELTRO_MINGW}-ranlib CACHE FILEPATH "")
set(CMAKE_STRIP ${VELTRO_MINGW}-strip CACHE FILEPATH "")

# The libraries built from Debian's sources, where scripts/windows.sh puts them.
if(DEFINED ENV{VELTRO_WINDOWS_PREFIX})
    set(VELTRO_WINDOWS_PREFIX $ENV{VELTRO_WINDOWS_PREFIX})
else()
    get_filename_component(VELTRO_WINDOWS_PREFIX ${CMAKE_CURRENT_LIST_DIR}/../build-windows/prefix ABSOLUTE)
endif()
set(VELTRO_WINDOWS_PREFIX ${VELTRO_WINDOWS_PREFIX} CACHE PATH "the self-built Windows libraries")

set(CMAKE_FIND_ROOT_PATH /usr/${VELTRO_MINGW} ${VELTRO_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Debian's JUCE package, with its juceaide built for this machine, lives outside the roots.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
file(GLOB VELTRO_JUCE_DIRS /usr/lib/*/cmake/JUCE-7.*)
if(VELTRO_JUCE_DIRS)
    list(GET VELTRO_JUCE_DIRS 0 JUCE_DIR)
endif()
# MinGW's zlib comes as a DLL too: the programs take the static one, needing no DLL but
# Windows' own and libcurl's.
set(ZLIB_USE_STATIC_LIBS ON)

set(PKG_CONFIG_EXECUTABLE ${VELTRO_MINGW}-pkg-config CACHE FILEPATH "")
set(ENV{PKG_CONFIG_LIBDIR} ${VELTRO_WINDOWS_PREFIX}/lib/pkgconfig:/usr/${VELTRO_MINGW}/lib/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# CTest runs the Windows test programs through Wine.
find_program(VELTRO_WINE wine)
if(VELTRO_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${VELTRO_WINE})
endif()

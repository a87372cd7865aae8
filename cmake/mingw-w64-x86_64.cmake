# Cross-compiling for 64-bit Windows with MinGW-w64 g++ (posix threads), as packaged by Debian: the
# program, the host stand-in and every test.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-target.cmake)
set(CMAKE_C_COMPILER ${TQ_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TQ_MINGW_PREFIX}-g++-posix)

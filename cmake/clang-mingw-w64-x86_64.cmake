# Cross-compiling for 64-bit Windows with Debian's clang, on MinGW-w64's headers, import libraries and
# C++ runtime (the libstdc++ of Debian's MinGW-w64 g++, posix threads), linked by lld. The second
# compiler CI builds the program with; the tests are built with g++ only.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-target.cmake)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${TQ_MINGW_PREFIX})
set(CMAKE_CXX_COMPILER_TARGET ${TQ_MINGW_PREFIX})

# clang does not find Debian's MinGW-w64 libstdc++ by itself (its folder is named "12-posix", not a
# bare version): name its headers and its folder. lld resolves symbols from libraries in any order, so
# winpthread, which the posix libstdc++ and libgcc_eh need, can be named once with the linker flags.
file(GLOB TQ_MINGW_GCC_DIRS /usr/lib/gcc/${TQ_MINGW_PREFIX}/*-posix)
list(SORT TQ_MINGW_GCC_DIRS COMPARE NATURAL ORDER DESCENDING)
list(GET TQ_MINGW_GCC_DIRS 0 TQ_MINGW_GCC_DIR)
set(CMAKE_CXX_FLAGS_INIT
  "-isystem ${TQ_MINGW_GCC_DIR}/include/c++ -isystem ${TQ_MINGW_GCC_DIR}/include/c++/${TQ_MINGW_PREFIX} -isystem ${TQ_MINGW_GCC_DIR}/include/c++/backward")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld -L${TQ_MINGW_GCC_DIR} -lpthread")

# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (cmake/MingwToolchain.cmake).
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/MingwToolchain.cmake)

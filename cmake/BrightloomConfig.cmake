# Finds what the installed Brightloom libraries link: the picture libraries, threads and SDL2.
include(CMakeFindDependencyMacro)
find_dependency(Threads)
find_dependency(PNG)
find_dependency(JPEG)
find_dependency(GIF)
find_dependency(ZLIB)
find_dependency(SDL2 CONFIG)
include(${CMAKE_CURRENT_LIST_DIR}/BrightloomTargets.cmake)

# Finds what the installed Brightloom libraries link: the picture libraries, FreeType, Box2D,
# threads, SDL2, vorbisfile and ogg.
include(CMakeFindDependencyMacro)
find_dependency(Threads)
find_dependency(PNG)
find_dependency(JPEG)
find_dependency(GIF)
find_dependency(ZLIB)
find_dependency(Freetype)
find_dependency(SDL2 CONFIG)
find_dependency(box2d CONFIG)
find_dependency(PkgConfig)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile ogg)
include(${CMAKE_CURRENT_LIST_DIR}/BrightloomTargets.cmake)

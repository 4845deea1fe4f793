# find_package(Brightloom) after install: the core, the platforms, the GL back end and the entry
# point, with only the headers a game or a tool includes.
include(CMakePackageConfigHelpers)

# Installed under the same names as the in-tree aliases: Brightloom::core, Brightloom::sdl, ...
foreach(name core gl2 sdl headless main)
  set_target_properties(brightloom_${name} PROPERTIES EXPORT_NAME ${name})
endforeach()

install(TARGETS brightloom_core brightloom_gl2 brightloom_sdl brightloom_headless brightloom_main
        EXPORT BrightloomTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        OBJECTS DESTINATION ${CMAKE_INSTALL_LIBDIR}/brightloom)

# A game includes the facade and the App it supplies; every other header is private to the build.
install(DIRECTORY include/brightloom DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

install(EXPORT BrightloomTargets NAMESPACE Brightloom:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Brightloom)

write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/BrightloomConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES cmake/BrightloomConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/BrightloomConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Brightloom)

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

# A game: the facade and the App it supplies. A tool or a test program: a back end to start the
# engine on (the NullRenderer and the interface it implements) and the headless platform.
set(_brightloom_public_headers
  common/source/engine.h
  common/source/core/app.h
  common/source/base/orv_string.h
  renderer/renderer.h
  renderer/render_state.h
  renderer/shader.h
  renderer/shader_constants.h
  renderer/null/null_renderer.h
  platform/platform.h
  platform/headless/source/headless.h)
foreach(header IN LISTS _brightloom_public_headers)
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/brightloom/${folder})
endforeach()

install(EXPORT BrightloomTargets NAMESPACE Brightloom:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Brightloom)

write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/BrightloomConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES cmake/BrightloomConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/BrightloomConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Brightloom)

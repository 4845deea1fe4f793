# find_package(Brightloom) after install: the core, the platforms and the GL back end.
include(CMakePackageConfigHelpers)

install(TARGETS brightloom_core brightloom_gl2 brightloom_sdl brightloom_headless
        EXPORT BrightloomTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY common/source/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/brightloom/common/source
        FILES_MATCHING PATTERN "*.h")
install(DIRECTORY renderer/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/brightloom/renderer
        FILES_MATCHING PATTERN "*.h")
install(FILES platform/platform.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/brightloom/platform)
install(EXPORT BrightloomTargets NAMESPACE Brightloom:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Brightloom)

write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/BrightloomConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/BrightloomConfig.cmake
     "include(CMakeFindDependencyMacro)\nfind_dependency(Threads)\nfind_dependency(PNG)\nfind_dependency(JPEG)\nfind_dependency(GIF)\nfind_dependency(ZLIB)\ninclude(\${CMAKE_CURRENT_LIST_DIR}/BrightloomTargets.cmake)\n")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/BrightloomConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/BrightloomConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Brightloom)

# Installs the libraries, the headers under include/zj (so that includes keep their folder,
# as in "core/zj_Vector.h"), zj-host, and the package files find_package(zj) reads.
include(CMakePackageConfigHelpers)

install(TARGETS zj zj_platform zj_core zj_geometry zj_view zj_game
        EXPORT zjTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS zj-host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${PROJECT_SOURCE_DIR}/zj.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zj)
foreach(dir platform core shape format solid view host)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${dir}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zj/${dir}
          FILES_MATCHING PATTERN "*.h")
endforeach()

set(ZJ_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/zj)
install(EXPORT zjTargets NAMESPACE zj:: DESTINATION ${ZJ_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/zjConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/zjConfig.cmake
                              INSTALL_DESTINATION ${ZJ_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/zjConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/zjConfig.cmake ${PROJECT_BINARY_DIR}/zjConfigVersion.cmake
        DESTINATION ${ZJ_CMAKE_DIR})

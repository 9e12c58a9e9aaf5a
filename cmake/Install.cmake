# Install rules for the library: the public headers in include/se2arc, the
# static libraries jwwdata and myfunc, and a CMake package so that another
# project can write
#   find_package(se2arc CONFIG REQUIRED)
#   target_link_libraries(app PRIVATE se2arc::jwwdata)
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(SE2ARC_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/se2arc)

# The targets' INSTALL_INTERFACE include folder is include/se2arc.
install(FILES
  ${PROJECT_SOURCE_DIR}/jwwdata/JwwGaibu.h
  ${PROJECT_SOURCE_DIR}/common/MyFunc.h
  ${PROJECT_SOURCE_DIR}/common/TextFile.h
  DESTINATION include/se2arc)

install(TARGETS jwwdata myfunc
  EXPORT se2arcTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})

install(EXPORT se2arcTargets
  NAMESPACE se2arc::
  DESTINATION ${SE2ARC_INSTALL_CMAKEDIR})

configure_package_config_file(
  ${CMAKE_CURRENT_LIST_DIR}/se2arcConfig.cmake.in
  ${PROJECT_BINARY_DIR}/se2arcConfig.cmake
  INSTALL_DESTINATION ${SE2ARC_INSTALL_CMAKEDIR})
write_basic_package_version_file(
  ${PROJECT_BINARY_DIR}/se2arcConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/se2arcConfig.cmake
  ${PROJECT_BINARY_DIR}/se2arcConfigVersion.cmake
  DESTINATION ${SE2ARC_INSTALL_CMAKEDIR})

# Install rules for the library: the public headers in include/se2arc/, the
# static libraries jwwdata and myfunc, the shared library of the C interface,
# and a CMake package so that another
# project can write
#   find_package(se2arc CONFIG REQUIRED)
#   target_link_libraries(app PRIVATE se2arc::jwwdata)
# and include <se2arc/JwwGaibu.h>.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(SE2ARC_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/se2arc)

# Each library's header file set holds its public headers and nothing else,
# under the folder se2arc/ of include/, so that no generic name (MyFunc.h,
# TextFile.h) lands on a consumer's include path. INCLUDES DESTINATION names
# the include folder outside the file set too: the exported file set is read
# only by CMake 3.23 and later, the include folder by every version.
# The C interface is the shared library se2arc::capi with <se2arc/se2arc.h>;
# on Windows its DLL goes to bin/ and its import library to lib/.
install(TARGETS jwwdata myfunc se2arc_c
  EXPORT se2arcTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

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

# The project's version is written once, in project() of CMakeLists.txt.
# What shows it is made from it: the C header's SE2ARC_VERSION and
# SE2ARC_VERSION_NUMBER (se2arc_version.h, generated into the build beside
# se2arc.h, which includes it, and installed with it), and through them the
# DLL's se2arc_version() and the Python package's __version__; the program's
# version resource (app/win32); the wheels, the zips and the readmes
# (scripts/wheels, scripts/package). tests/release/check_package.sh fails when
# two of them disagree.
math(EXPR SE2ARC_VERSION_NUMBER
  "${PROJECT_VERSION_MAJOR} * 1000000 + ${PROJECT_VERSION_MINOR} * 1000 + ${PROJECT_VERSION_PATCH}")
set(SE2ARC_GENERATED_INCLUDE ${PROJECT_BINARY_DIR}/generated/include)
configure_file(${CMAKE_CURRENT_LIST_DIR}/se2arc_version.h.in
  ${SE2ARC_GENERATED_INCLUDE}/se2arc/se2arc_version.h @ONLY)
target_sources(se2arc_c PUBLIC FILE_SET HEADERS BASE_DIRS ${SE2ARC_GENERATED_INCLUDE}
  FILES ${SE2ARC_GENERATED_INCLUDE}/se2arc/se2arc_version.h)
target_include_directories(se2arc_c_objects PUBLIC ${SE2ARC_GENERATED_INCLUDE}/se2arc)
target_include_directories(se2arc_c PUBLIC $<BUILD_INTERFACE:${SE2ARC_GENERATED_INCLUDE}/se2arc>)

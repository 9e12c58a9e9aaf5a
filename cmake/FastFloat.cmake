# fast_float (Debian's libfast-float-dev): header-only, correctly rounded
# reading of reals by integer arithmetic, so it gives the same double on every
# target, whatever the target's own library does. Its headers are taken from
# the build machine and copied into the build folder on their own: a cross
# build must see them without the build machine's other headers beside them.
# Never installed: the targets link it as $<BUILD_INTERFACE:se2arc_fast_float>.
find_path(SE2ARC_FAST_FLOAT_INCLUDE_DIR fast_float/fast_float.h
  PATHS /usr/include /usr/local/include
  NO_CMAKE_FIND_ROOT_PATH)
if(NOT SE2ARC_FAST_FLOAT_INCLUDE_DIR)
  message(FATAL_ERROR "fast_float not found: install libfast-float-dev (scripts/setup does)")
endif()
set(se2arc_fast_float_dir ${CMAKE_BINARY_DIR}/fast_float-include)
file(COPY ${SE2ARC_FAST_FLOAT_INCLUDE_DIR}/fast_float DESTINATION ${se2arc_fast_float_dir})
add_library(se2arc_fast_float INTERFACE)
target_include_directories(se2arc_fast_float SYSTEM INTERFACE ${se2arc_fast_float_dir})

# Warnings are errors in our own code only.
set(QUIBBLE_WARNINGS -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)

function(quibble_target_defaults target)
  target_compile_options(${target} PRIVATE ${QUIBBLE_WARNINGS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_definitions(${target} PUBLIC QUIBBLE_VERSION="${PROJECT_VERSION}"
                             QUIBBLE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()

# Each folder is one library so that a dependency is a link, never an include path trick.
function(quibble_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE;LIBS" ${ARGN})
  set(sources)
  foreach(dir ${ARG_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(ex ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "/src/${ex}(/|$)")
  endforeach()
  if(NOT sources)
    # A folder without sources yet still links as an (empty) library.
    file(WRITE ${CMAKE_BINARY_DIR}/empty_${name}.cpp "")
    set(sources ${CMAKE_BINARY_DIR}/empty_${name}.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  quibble_target_defaults(${name})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

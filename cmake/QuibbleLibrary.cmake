# Warnings are errors in our own code only.
set(QUIBBLE_WARNINGS -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)

# What a kind of build adds to every target of ours: the sanitizers, ThreadSanitizer's Asio
# setting, the browser's exceptions. Presets pick the kind; a dependency never sees these flags.
set(QUIBBLE_KIND_COMPILE)
set(QUIBBLE_KIND_LINK)
set(QUIBBLE_KIND_DEFINES)
if(QUIBBLE_SANITIZE)
  list(APPEND QUIBBLE_KIND_COMPILE -fsanitize=address,undefined -fno-omit-frame-pointer
       -fno-sanitize-recover=undefined)
  list(APPEND QUIBBLE_KIND_LINK -fsanitize=address,undefined)
endif()
if(QUIBBLE_TSAN)
  list(APPEND QUIBBLE_KIND_COMPILE -fsanitize=thread -fno-omit-frame-pointer)
  list(APPEND QUIBBLE_KIND_LINK -fsanitize=thread)
  # TSan does not model fences (GCC refuses them under -Werror); Asio's fenced blocks only
  # repeat the ordering its scheduler's mutex already gives.
  list(APPEND QUIBBLE_KIND_DEFINES BOOST_ASIO_DISABLE_FENCED_BLOCK)
endif()
# lld links the test binaries several times faster than the default linker.
find_program(QUIBBLE_LLD ld.lld)
if(QUIBBLE_LLD AND NOT EMSCRIPTEN)
  list(APPEND QUIBBLE_KIND_LINK -fuse-ld=lld)
endif()
if(EMSCRIPTEN)
  # Exceptions are part of the game's error handling; wasm turns them off by default. libc++
  # 13 has the coroutine library only as the TS (platform/Coroutine.h), which clang 14 flags.
  list(APPEND QUIBBLE_KIND_COMPILE -fexceptions -Wno-deprecated-experimental-coroutine)
  list(APPEND QUIBBLE_KIND_LINK -fexceptions)
  # A phone downloads the code before the first level: size over the last per cent of speed.
  list(APPEND QUIBBLE_KIND_COMPILE -Oz)
  list(APPEND QUIBBLE_KIND_LINK -Oz)
endif()

function(quibble_target_defaults target)
  target_compile_options(${target} PRIVATE ${QUIBBLE_WARNINGS} ${QUIBBLE_KIND_COMPILE})
  target_compile_definitions(${target} PRIVATE ${QUIBBLE_KIND_DEFINES}
                             QUIBBLE_VERSION="${PROJECT_VERSION}"
                             QUIBBLE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  get_target_property(type ${target} TYPE)
  if(type STREQUAL EXECUTABLE)
    target_link_options(${target} PRIVATE ${QUIBBLE_KIND_LINK})
  endif()
endfunction()

# A layer's headers are reached as "<layer>/File.h" through a folder that holds that layer
# alone, and only its library and what links it see that folder: an include of a higher layer
# does not build.
function(quibble_layer_headers target layer)
  set(root ${CMAKE_BINARY_DIR}/layers/${layer})
  if(NOT EXISTS ${root}/${layer})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${layer} ${root}/${layer} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# One static library per layer (and per backend folder of the platform layer). LAYER gives the
# library its layer's headers; LIBS are what it links, the layer below first.
function(quibble_library name)
  cmake_parse_arguments(ARG "" "LAYER" "DIRS;EXCLUDE;SOURCES;LIBS" ${ARGN})
  set(sources)
  foreach(dir ${ARG_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(ex ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "/src/${ex}(/|$)")
  endforeach()
  foreach(extra ${ARG_SOURCES})
    list(APPEND sources ${PROJECT_SOURCE_DIR}/src/${extra})
  endforeach()
  if(NOT sources)
    # A folder without sources yet still links as an (empty) library.
    file(WRITE ${CMAKE_BINARY_DIR}/empty_${name}.cpp "")
    set(sources ${CMAKE_BINARY_DIR}/empty_${name}.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  quibble_target_defaults(${name})
  if(ARG_LAYER)
    quibble_layer_headers(${name} ${ARG_LAYER})
  endif()
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  set_property(GLOBAL APPEND PROPERTY QUIBBLE_LIBRARIES ${name})
endfunction()

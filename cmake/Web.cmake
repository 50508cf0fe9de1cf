# The browser build: the same game libraries, with platform/web in place of the threads and the
# Asio network engine. Dependencies come from QUIBBLE_WEB_DEPS (scripts/web/deps).
set(QUIBBLE_WEB_DEPS "" CACHE PATH "Prefix of the libraries built for wasm")
if(NOT QUIBBLE_WEB_DEPS)
  message(FATAL_ERROR "QUIBBLE_WEB_DEPS is not set: build with scripts/build --web")
endif()
set(deps ${QUIBBLE_WEB_DEPS})

# Exceptions are part of the game's error handling; wasm turns them off by default.
add_compile_options(-fexceptions)
# libc++ 13 has the coroutine library only as the TS (platform/Coroutine.h), which clang 14 flags.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

function(web_dep name)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES" ${ARGN})
  add_library(${name} INTERFACE)
  foreach(lib ${ARG_LIBS})
    target_link_libraries(${name} INTERFACE ${deps}/lib/${lib})
  endforeach()
  foreach(inc ${ARG_INCLUDES})
    target_include_directories(${name} SYSTEM INTERFACE ${deps}/${inc})
  endforeach()
endfunction()
web_dep(web_json INCLUDES include)
web_dep(web_box2d LIBS libbox2d.a INCLUDES include)
web_dep(web_sqlite LIBS libsqlite3.a INCLUDES include)
web_dep(web_crypto LIBS libcrypto.a INCLUDES include)
web_dep(web_sdl
  LIBS libSDL2_ttf.a libSDL2_image.a libSDL2_mixer.a libSDL2.a libharfbuzz.a libfreetype.a
       libpng16.a libz.a
  INCLUDES include include/SDL2)

quibble_library(quibble_platform DIRS platform
  EXCLUDE platform/sdl platform/net platform/crypto platform/store platform/vendor platform/web
          platform/ThreadTaskRunner.cpp
  LIBS web_json web_box2d quibble_web_tasks)
# The cooperative task runner is the browser's only thread of work.
add_library(quibble_web_tasks STATIC ${PROJECT_SOURCE_DIR}/src/platform/web/CooperativeTaskRunner.cpp)
quibble_target_defaults(quibble_web_tasks)
target_link_libraries(quibble_web_tasks PUBLIC web_json)
quibble_library(quibble_store DIRS platform/store LIBS quibble_platform web_sqlite)
quibble_library(quibble_crypto DIRS platform/crypto LIBS quibble_platform web_crypto)
quibble_library(quibble_net DIRS platform/net
  EXCLUDE platform/net/NetEngine.cpp platform/net/WsTransport.cpp platform/net/LookUp.cpp
  LIBS quibble_platform)
target_sources(quibble_net PRIVATE ${PROJECT_SOURCE_DIR}/src/platform/web/WebNetEngine.cpp)
quibble_library(quibble_sdl DIRS platform/sdl LIBS quibble_platform web_sdl)
quibble_library(quibble_vendor DIRS platform/vendor LIBS quibble_platform quibble_store)
quibble_library(quibble_game DIRS core scene puzzles services telemetry
  LIBS quibble_platform quibble_store quibble_crypto quibble_net quibble_vendor)
quibble_library(quibble_host DIRS app EXCLUDE app/main.cpp app/WebMain.cpp
  LIBS quibble_game quibble_sdl)
quibble_library(quibble_webhost DIRS platform/web
  EXCLUDE platform/web/CooperativeTaskRunner.cpp platform/web/WebNetEngine.cpp
  LIBS quibble_platform quibble_sdl)

add_executable(quibble src/app/WebMain.cpp)
quibble_target_defaults(quibble)
target_link_libraries(quibble PRIVATE quibble_host quibble_webhost)
set_target_properties(quibble PROPERTIES SUFFIX ".js")
# The heap starts small and grows to what the game uses (about 48 MB on the heaviest level), so
# a phone's tab holds no reserve it never touches.
target_link_options(quibble PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=16777216 -sTOTAL_STACK=1048576
  -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0 -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ENV','UTF8ToString','ccall']"
  "-sEXPORTED_FUNCTIONS=['_main','_quibble_dump','_quibble_center']"
  -lidbfs.js -lwebsocket.js)
# EM_ASM blocks are JavaScript: $0 names an argument, and a block may take none.
target_compile_options(quibble_webhost PRIVATE -Wno-dollar-in-identifier-extension
  -Wno-gnu-zero-variadic-macro-arguments)
# SDL's audio needs these JavaScript helpers. Their names start with $, which the generated
# link command would escape, so they go through a response file.
file(WRITE ${CMAKE_BINARY_DIR}/audio-helpers.rsp
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['$autoResumeAudioContext','$dynCall']\n")
target_link_options(quibble PRIVATE @${CMAKE_BINARY_DIR}/audio-helpers.rsp)

# The game's libraries, written once for the desktop and the browser. Each game layer of the
# README's folder table is one library that links the layer below it, so a layer sees its own
# headers and those beneath, never the ones above.
if(EMSCRIPTEN)
  # No threads in a page on a plain static host: the cooperative runner stands in for them,
  # and the browser's WebSocket for the Asio engine.
  set(platform_skip platform/ThreadTaskRunner.cpp)
  set(platform_extra platform/web/CooperativeTaskRunner.cpp)
  set(net_skip platform/net/NetEngine.cpp platform/net/WsTransport.cpp platform/net/LookUp.cpp)
  set(net_extra platform/web/WebNetEngine.cpp)
endif()

# The platform layer: the engine, then one library per backend folder.
quibble_library(quibble_platform LAYER platform DIRS platform
  EXCLUDE platform/sdl platform/net platform/crypto platform/store platform/vendor platform/web
          ${platform_skip}
  SOURCES ${platform_extra}
  LIBS dep_json dep_box2d dep_threads)
quibble_library(quibble_store DIRS platform/store LIBS quibble_platform dep_sqlite)
quibble_library(quibble_crypto DIRS platform/crypto LIBS quibble_platform dep_crypto)
quibble_library(quibble_net DIRS platform/net EXCLUDE ${net_skip} SOURCES ${net_extra}
  LIBS quibble_platform dep_net)
quibble_library(quibble_sdl DIRS platform/sdl LIBS quibble_platform dep_sdl)
quibble_library(quibble_vendor DIRS platform/vendor LIBS quibble_platform quibble_store)

# The game, lowest layer first.
quibble_library(quibble_core LAYER core DIRS core LIBS quibble_platform quibble_store)
quibble_library(quibble_telemetry LAYER telemetry DIRS telemetry
  LIBS quibble_core quibble_crypto quibble_net quibble_vendor)
quibble_library(quibble_services LAYER services DIRS services LIBS quibble_telemetry)
quibble_library(quibble_puzzles LAYER puzzles DIRS puzzles LIBS quibble_services)
quibble_library(quibble_scene LAYER scene DIRS scene LIBS quibble_puzzles)
quibble_library(quibble_host LAYER app DIRS app EXCLUDE app/main.cpp app/WebMain.cpp
  LIBS quibble_scene quibble_sdl)

if(EMSCRIPTEN)
  quibble_library(quibble_webhost DIRS platform/web
    EXCLUDE platform/web/CooperativeTaskRunner.cpp platform/web/WebNetEngine.cpp
    LIBS quibble_platform quibble_sdl)
  # EM_ASM blocks are JavaScript: $0 names an argument, and a block may take none.
  target_compile_options(quibble_webhost PRIVATE -Wno-dollar-in-identifier-extension
    -Wno-gnu-zero-variadic-macro-arguments)
  add_executable(quibble src/app/WebMain.cpp)
  target_link_libraries(quibble PRIVATE quibble_host quibble_webhost)
else()
  add_executable(quibble src/app/main.cpp)
  target_link_libraries(quibble PRIVATE quibble_host)
endif()
quibble_target_defaults(quibble)

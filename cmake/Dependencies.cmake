# The outside libraries under one name each, whichever build this is: Debian's packages on the
# desktop, the libraries built for wasm (scripts/web/deps) in the browser.
function(quibble_dependency name)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES" ${ARGN})
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE ${ARG_LIBS})
  foreach(inc ${ARG_INCLUDES})
    target_include_directories(${name} SYSTEM INTERFACE ${inc})
  endforeach()
endfunction()

if(EMSCRIPTEN)
  set(QUIBBLE_WEB_DEPS "" CACHE PATH "Prefix of the libraries built for wasm")
  if(NOT QUIBBLE_WEB_DEPS)
    message(FATAL_ERROR "QUIBBLE_WEB_DEPS is not set: build with scripts/build --web")
  endif()
  set(lib ${QUIBBLE_WEB_DEPS}/lib)
  set(inc ${QUIBBLE_WEB_DEPS}/include)
  quibble_dependency(dep_json INCLUDES ${inc})
  quibble_dependency(dep_box2d LIBS ${lib}/libbox2d.a INCLUDES ${inc})
  quibble_dependency(dep_sqlite LIBS ${lib}/libsqlite3.a INCLUDES ${inc})
  quibble_dependency(dep_crypto LIBS ${lib}/libcrypto.a INCLUDES ${inc})
  # The browser's WebSocket carries the connection: no Asio, no TLS library.
  quibble_dependency(dep_net)
  quibble_dependency(dep_threads)
  quibble_dependency(dep_sdl
    LIBS ${lib}/libSDL2_ttf.a ${lib}/libSDL2_image.a ${lib}/libSDL2_mixer.a ${lib}/libSDL2.a
         ${lib}/libharfbuzz.a ${lib}/libfreetype.a ${lib}/libpng16.a ${lib}/libz.a
    INCLUDES ${inc} ${inc}/SDL2)
  return()
endif()

find_package(PkgConfig REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_image CONFIG)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
find_package(box2d CONFIG REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(Boost 1.74 REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)

quibble_dependency(dep_json LIBS nlohmann_json::nlohmann_json)
quibble_dependency(dep_box2d LIBS box2d::box2d)
quibble_dependency(dep_sqlite LIBS SQLite::SQLite3)
quibble_dependency(dep_crypto LIBS OpenSSL::Crypto)
quibble_dependency(dep_net LIBS Boost::boost OpenSSL::SSL OpenSSL::Crypto)
quibble_dependency(dep_threads LIBS Threads::Threads)
quibble_dependency(dep_sdl
  LIBS SDL2::SDL2 SDL2_image::SDL2_image PkgConfig::SDL2_TTF PkgConfig::SDL2_MIXER)

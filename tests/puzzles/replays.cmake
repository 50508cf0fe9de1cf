# Every level of the catalogue replays its stored solution (must win) and its wrong moves
# (must not win). replay.level_05 plays levels/level_05.json; the numbers come from the catalogue,
# so new levels are covered by themselves.
set(QUIBBLE_CATALOGUE ${PROJECT_SOURCE_DIR}/assets/scenes/LoadingScene.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUIBBLE_CATALOGUE})
file(READ ${QUIBBLE_CATALOGUE} catalogue_json)
set(level_numbers)
string(JSON object_count ERROR_VARIABLE json_error LENGTH "${catalogue_json}" objects)
if(NOT json_error)
  math(EXPR last_object "${object_count} - 1")
  foreach(i RANGE ${last_object})
    string(JSON component_count ERROR_VARIABLE no_components
           LENGTH "${catalogue_json}" objects ${i} components)
    if(no_components OR component_count EQUAL 0)
      continue()
    endif()
    math(EXPR last_component "${component_count} - 1")
    foreach(c RANGE ${last_component})
      string(JSON type ERROR_VARIABLE no_type GET "${catalogue_json}" objects ${i} components ${c} type)
      if(type STREQUAL "GameManager")
        string(JSON level_count ERROR_VARIABLE no_levels
               LENGTH "${catalogue_json}" objects ${i} components ${c} levels)
        if(NOT no_levels AND level_count GREATER 0)
          math(EXPR last_level "${level_count} - 1")
          foreach(l RANGE ${last_level})
            string(JSON n GET "${catalogue_json}" objects ${i} components ${c} levels ${l} level)
            list(APPEND level_numbers ${n})
          endforeach()
        endif()
      endif()
    endforeach()
  endforeach()
endif()
foreach(n IN LISTS level_numbers)
  set(name ${n})
  if(n LESS 10)
    set(name 0${n})
  endif()
  add_test(NAME replay.level_${name}.solution
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/puzzles/replay_test.sh $<TARGET_FILE:quibble> ${n})
  add_test(NAME replay.level_${name}.wrong
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/puzzles/replay_test.sh $<TARGET_FILE:quibble> ${n} --wrong)
  set_tests_properties(replay.level_${name}.solution replay.level_${name}.wrong PROPERTIES
                       ENVIRONMENT "QUIBBLE_ASSETS=${PROJECT_SOURCE_DIR}/assets;QUIBBLE_ADS_AUTOCLOSE=1"
                       TIMEOUT 120)
endforeach()

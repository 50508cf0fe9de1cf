# The generators of tools/ rebuild exactly the committed assets.
add_test(NAME tools.generators_match_assets
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/tools/generators_test.sh ${QUIBBLE_PYTHON}
                 ${PROJECT_SOURCE_DIR})
# Moving a design in numbering.py and running place.py moves its files, texts and doc rows along.
add_test(NAME tools.place_moves_levels_whole
         COMMAND ${QUIBBLE_PYTHON} ${PROJECT_SOURCE_DIR}/tests/tools/place_test.py
                 ${PROJECT_SOURCE_DIR})
# tools/levels/new_level scaffolds a design that plays at once.
add_test(NAME tools.new_level_scaffolds_a_playable_level
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/tools/new_level_test.sh ${QUIBBLE_PYTHON}
                 ${PROJECT_SOURCE_DIR} $<TARGET_FILE:quibble>)
set_tests_properties(tools.new_level_scaffolds_a_playable_level PROPERTIES TIMEOUT 120)

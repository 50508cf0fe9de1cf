# Random input must not solve a level: 100 random ten-action scripts a level, none above 25%.
add_test(NAME tools.chance_win_at_most_25_percent
         COMMAND ${QUIBBLE_PYTHON} ${PROJECT_SOURCE_DIR}/tools/levels/chance.py
                 --binary $<TARGET_FILE:quibble> --jobs 2 --max-rate 0.25)
set_tests_properties(tools.chance_win_at_most_25_percent PROPERTIES TIMEOUT 600)

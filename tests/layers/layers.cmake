# Includes point down the layers of the README's folder table.
set(QUIBBLE_LAYERS_TEST ${PROJECT_SOURCE_DIR}/tests/layers/include_layers_test.py)
add_test(NAME layers.includes_point_down
         COMMAND ${QUIBBLE_PYTHON} ${QUIBBLE_LAYERS_TEST} ${PROJECT_SOURCE_DIR})
add_test(NAME layers.planted_upward_include_is_caught
         COMMAND ${QUIBBLE_PYTHON} ${QUIBBLE_LAYERS_TEST} ${PROJECT_SOURCE_DIR} --planted)

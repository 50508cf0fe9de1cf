# The generators of tools/ rebuild exactly the committed assets. The system Python comes first:
# make_glyphs.py needs its python3-pil.
find_program(QUIBBLE_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(QUIBBLE_PYTHON NAMES python3)
add_test(NAME tools.generators_match_assets
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/tools/generators_test.sh ${QUIBBLE_PYTHON}
                 ${PROJECT_SOURCE_DIR})

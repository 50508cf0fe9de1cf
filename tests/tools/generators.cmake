# The generators of tools/ rebuild exactly the committed assets.
add_test(NAME tools.generators_match_assets
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/tools/generators_test.sh ${QUIBBLE_PYTHON}
                 ${PROJECT_SOURCE_DIR})

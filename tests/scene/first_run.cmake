# The binary's first run: loading screen, first level, and the save record it leaves.
add_test(NAME scene.first_headless_run
         COMMAND ${QUIBBLE_PYTHON} ${PROJECT_SOURCE_DIR}/tests/scene/first_run_test.py
                 $<TARGET_FILE:quibble> ${PROJECT_SOURCE_DIR}/assets)
set_tests_properties(scene.first_headless_run PROPERTIES SKIP_RETURN_CODE 77)

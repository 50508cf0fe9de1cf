# Headless runs of the binary and the services' rows they leave in journal.db: the first four
# levels won in a row, through the end-of-level popup and the paced interstitial; and a return
# to the app that brings the app-open ad.
foreach(mode levels resume)
  add_test(NAME services.scripted_run_${mode}
           COMMAND ${QUIBBLE_PYTHON} ${PROJECT_SOURCE_DIR}/tests/services/scripted_run_test.py ${mode}
                   $<TARGET_FILE:quibble> ${PROJECT_SOURCE_DIR}/assets
                   ${PROJECT_SOURCE_DIR}/config/dev.json)
  set_tests_properties(services.scripted_run_${mode} PROPERTIES TIMEOUT 180)
endforeach()

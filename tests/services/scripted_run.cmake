# A headless run that wins the first four levels in a row, through the end-of-level popup and the
# paced interstitial, and the services' rows it leaves in journal.db.
add_test(NAME services.scripted_run_journal
         COMMAND python3 ${PROJECT_SOURCE_DIR}/tests/services/scripted_run_test.py
                 $<TARGET_FILE:quibble> ${PROJECT_SOURCE_DIR}/assets
                 ${PROJECT_SOURCE_DIR}/config/dev.json)
set_tests_properties(services.scripted_run_journal PROPERTIES TIMEOUT 180)

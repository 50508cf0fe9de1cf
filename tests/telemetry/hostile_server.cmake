# A headless real-time replay while a hostile telemetry server floods the game and sends
# replies over the size limit: the game keeps its pace and its memory.
add_test(NAME telemetry.hostile_server
         COMMAND ${QUIBBLE_PYTHON} ${PROJECT_SOURCE_DIR}/tests/telemetry/hostile_server_test.py
                 $<TARGET_FILE:quibble> ${PROJECT_SOURCE_DIR}/assets
                 ${PROJECT_SOURCE_DIR}/config/dev.json
                 ${PROJECT_SOURCE_DIR}/tools/telemetry-server)
set_tests_properties(telemetry.hostile_server PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE
                     SKIP_RETURN_CODE 77)
# AddressSanitizer keeps freed memory in quarantine, so peak RSS says nothing about the game there.
if(QUIBBLE_SANITIZE)
  set_tests_properties(telemetry.hostile_server PROPERTIES ENVIRONMENT QUIBBLE_SANITIZED=1)
endif()

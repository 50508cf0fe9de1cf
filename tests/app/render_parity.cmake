# The GL renderer against the software renderer, one walk of every level and popup per output
# size, each on a display of its own so that they run side by side: a phone's 360x640 at 2x, the
# reference screen, a 390x844 phone's and an 844x390 one's 9:16 area at 3x, and an odd size.
find_program(XVFB Xvfb)
if(XVFB)
  foreach(size 720x1280 1080x1920 1170x2079 658x1170 601x1003)
    add_test(NAME render_parity.${size}
             COMMAND bash ${PROJECT_SOURCE_DIR}/tests/support/on_own_display.sh 2200x2200x24
                     $<TARGET_FILE:test_app> --gtest_filter=RenderParity.GlDrawsWhatSoftwareDraws)
    # Mesa's GL driver leaks at exit from a library it has already unloaded.
    set_tests_properties(render_parity.${size} PROPERTIES TIMEOUT 600
                         WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                         ENVIRONMENT "QUIBBLE_PARITY_SIZE=${size};QUIBBLE_PARITY_KEEP=${CMAKE_BINARY_DIR}/render-parity/${size};QUIBBLE_ASSETS=${PROJECT_SOURCE_DIR}/assets;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
  endforeach()
endif()

# The real window under Xvfb: click a button, drag, screenshot.
find_program(XVFB_RUN xvfb-run)
# Mesa's GL driver leaks at exit from a library it has already unloaded, so LeakSanitizer cannot
# even name it; leak checking stays on for everything that runs without a GL context.
set(QUIBBLE_GL_ASAN_OPTIONS "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
if(XVFB_RUN)
  add_test(NAME window.smoke_click_drag_screenshot
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/platform/sdl/window_smoke.sh $<TARGET_FILE:quibble>)
  set_tests_properties(window.smoke_click_drag_screenshot PROPERTIES TIMEOUT 60
                       ENVIRONMENT "${QUIBBLE_GL_ASAN_OPTIONS}")
endif()

# Mask compositing on the GL driver needs a display.
if(XVFB_RUN)
  add_test(NAME window.gl_masks
           COMMAND ${XVFB_RUN} -a -s "-screen 0 720x1280x24 -noreset"
                   $<TARGET_FILE:test_platform> --gtest_filter=MaskTest.Gl*)
  set_tests_properties(window.gl_masks PROPERTIES TIMEOUT 60 WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                       ENVIRONMENT "QUIBBLE_ASSETS=${PROJECT_SOURCE_DIR}/assets;${QUIBBLE_GL_ASAN_OPTIONS}")
endif()

# The window's own events (minimise, restore, focus, close, mouse and touch) need one too.
if(XVFB_RUN)
  add_test(NAME window.events
           COMMAND ${XVFB_RUN} -a -s "-screen 0 720x1280x24 -noreset"
                   $<TARGET_FILE:test_platform> --gtest_filter=WindowEvents.*)
  set_tests_properties(window.events PROPERTIES TIMEOUT 60 WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                       ENVIRONMENT "QUIBBLE_ASSETS=${PROJECT_SOURCE_DIR}/assets;${QUIBBLE_GL_ASAN_OPTIONS}")
endif()

# A sound device that cannot be opened: the dummy driver, logged once, and the game runs.
if(XVFB_RUN)
  add_test(NAME window.no_sound_device_falls_back
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/platform/sdl/no_sound_device.sh $<TARGET_FILE:quibble>)
  set_tests_properties(window.no_sound_device_falls_back PROPERTIES TIMEOUT 60
                       ENVIRONMENT "${QUIBBLE_GL_ASAN_OPTIONS}")
endif()

# Without a display the window says why and points at --headless, and the game does not start.
add_test(NAME window.no_display_says_why
         COMMAND bash -c "env -u DISPLAY -u WAYLAND_DISPLAY '$<TARGET_FILE:quibble>' --seconds 1 --data-dir ${CMAKE_BINARY_DIR}/no-display-data 2>&1; echo exit=$?")
set_tests_properties(window.no_display_says_why PROPERTIES
                     PASS_REGULAR_EXPRESSION "cannot open a window: [^\n]*--headless.*exit=2")

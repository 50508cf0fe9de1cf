# The real window under Xvfb: click a button, drag, screenshot.
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME window.smoke_click_drag_screenshot
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/platform/sdl/window_smoke.sh $<TARGET_FILE:quibble>)
  set_tests_properties(window.smoke_click_drag_screenshot PROPERTIES TIMEOUT 60)
endif()

# The real game in a real window under Xvfb.
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME window.game_settings_and_first_win
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/app/window_game.sh $<TARGET_FILE:quibble>)
  # Mesa's GL driver leaks at exit from a library it has already unloaded.
  set_tests_properties(window.game_settings_and_first_win PROPERTIES TIMEOUT 120
                       ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
endif()

# The binary as players and scripts run it.
set(QUIBBLE_CLI_TEST ${PROJECT_SOURCE_DIR}/tests/app/cli_test.sh)
add_test(NAME cli.headless_run_dumps_gameplay_scene
         COMMAND bash ${QUIBBLE_CLI_TEST} dump $<TARGET_FILE:quibble>)
add_test(NAME cli.bad_scene_exits_2
         COMMAND bash ${QUIBBLE_CLI_TEST} badscene $<TARGET_FILE:quibble>)
add_test(NAME cli.deeply_nested_json_is_refused_by_name
         COMMAND bash ${QUIBBLE_CLI_TEST} deepjson $<TARGET_FILE:quibble>)
add_test(NAME cli.huge_png_is_refused_from_its_header
         COMMAND bash ${QUIBBLE_CLI_TEST} hugepng $<TARGET_FILE:quibble>)
add_test(NAME cli.bad_stand_in_setting_exits_2
         COMMAND bash ${QUIBBLE_CLI_TEST} badvendor $<TARGET_FILE:quibble>)
add_test(NAME cli.a_store_that_is_not_a_database_is_kept_aside
         COMMAND bash ${QUIBBLE_CLI_TEST} corruptstore $<TARGET_FILE:quibble>)
add_test(NAME cli.win_survives_kill
         COMMAND bash ${QUIBBLE_CLI_TEST} winsurvivekill $<TARGET_FILE:quibble>)
set_tests_properties(cli.win_survives_kill PROPERTIES TIMEOUT 120)
add_test(NAME cli.second_game_on_the_same_data_is_refused
         COMMAND bash ${QUIBBLE_CLI_TEST} twogames $<TARGET_FILE:quibble>)
add_test(NAME cli.bad_flag_and_script_line
         COMMAND bash ${QUIBBLE_CLI_TEST} usage $<TARGET_FILE:quibble>)
add_test(NAME cli.wrong_scripts_restart_the_same_level
         COMMAND bash ${QUIBBLE_CLI_TEST} wrongrestart $<TARGET_FILE:quibble>)
add_test(NAME cli.a_won_script_leaves_no_input_for_the_next
         COMMAND bash ${QUIBBLE_CLI_TEST} wrongleftover $<TARGET_FILE:quibble>)
add_test(NAME cli.real_pace_replay_plays_the_level_at_its_place
         COMMAND bash ${QUIBBLE_CLI_TEST} realtimeplace $<TARGET_FILE:quibble>)
add_test(NAME cli.every_wrong_script_starts_from_the_same_draw
         COMMAND bash ${QUIBBLE_CLI_TEST} wrongseeded $<TARGET_FILE:quibble>)
set_tests_properties(cli.real_pace_replay_plays_the_level_at_its_place PROPERTIES TIMEOUT 120)
add_test(NAME cli.replay_level_out_of_range_exits_2
         COMMAND bash ${QUIBBLE_CLI_TEST} replayrange $<TARGET_FILE:quibble>)
add_test(NAME cli.whole_catalogue_in_one_run
         COMMAND bash ${QUIBBLE_CLI_TEST} replayall $<TARGET_FILE:quibble>)
set_tests_properties(cli.replay_level_out_of_range_exits_2 cli.whole_catalogue_in_one_run
                     PROPERTIES ENVIRONMENT "QUIBBLE_ASSETS=${PROJECT_SOURCE_DIR}/assets")
# A headless game stopped by SIGTERM or SIGINT takes the quit steps and exits 128 + the signal.
add_test(NAME cli.quit_signals_take_the_quit_steps
         COMMAND python3 ${PROJECT_SOURCE_DIR}/tests/app/quit_signal_test.py
                 $<TARGET_FILE:quibble> ${PROJECT_SOURCE_DIR}/assets
                 ${PROJECT_SOURCE_DIR}/tools/telemetry-server)
set_tests_properties(cli.quit_signals_take_the_quit_steps PROPERTIES TIMEOUT 120
                     SKIP_RETURN_CODE 77)

# The level maker: a recording of a player's solve replays as a win, for every kind of input;
# saving the file builds the level again.
foreach(c levelrecord levelgesture levelreload)
  add_test(NAME cli.level_maker_${c} COMMAND bash ${QUIBBLE_CLI_TEST} ${c} $<TARGET_FILE:quibble>)
  set_tests_properties(cli.level_maker_${c} PROPERTIES TIMEOUT 120
                       ENVIRONMENT "QUIBBLE_ASSETS=${PROJECT_SOURCE_DIR}/assets")
endforeach()

# The browser build's cut faces hold a glyph for every character of our texts and code strings.
add_test(NAME tools.every_drawn_character_in_the_cut_faces
         COMMAND ${QUIBBLE_PYTHON} ${PROJECT_SOURCE_DIR}/tests/tools/font_glyphs_test.py
                 ${PROJECT_SOURCE_DIR})
set_tests_properties(tools.every_drawn_character_in_the_cut_faces PROPERTIES TIMEOUT 180)

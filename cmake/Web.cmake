# How the browser build's page is linked: its heap, its file system, what JavaScript calls.
set_target_properties(quibble PROPERTIES SUFFIX ".js")
# The heap starts small and grows to what the game uses (about 48 MB on the heaviest level), so
# a phone's tab holds no reserve it never touches.
target_link_options(quibble PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=16777216 -sTOTAL_STACK=1048576
  -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0 -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ENV','UTF8ToString','ccall']"
  "-sEXPORTED_FUNCTIONS=['_main','_quibble_dump','_quibble_center','_quibble_controls','_quibble_input']"
  -lidbfs.js -lwebsocket.js)
# SDL's audio needs these JavaScript helpers. Their names start with $, which the generated
# link command would escape, so they go through a response file.
file(WRITE ${CMAKE_BINARY_DIR}/audio-helpers.rsp
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['$autoResumeAudioContext','$dynCall']\n")
target_link_options(quibble PRIVATE @${CMAKE_BINARY_DIR}/audio-helpers.rsp)

# Building for the browser with Debian's Emscripten. Its JavaScript tools need
# Debian's node modules (acorn), which live outside node's own search path:
# every compile and link is run with them in reach, so nobody has to set it.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(ENV{NODE_PATH} /usr/share/nodejs)
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")

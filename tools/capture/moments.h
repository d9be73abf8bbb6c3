// fjolbar-capture --list-moments: the timeline as lines that scripts and the
// build read instead of the demo's headers.
#pragma once

#include <string>

// One line each, fields split by a space, seconds of demo time:
//   moment NAME SECONDS        every moment of the timeline, scene-clock
//                              ones placed at their scene's start
//   scene NAME START END       the scenes in timeline order
//   pictured NAME SECONDS      the README picture's frames, scene by scene
std::string timelineListing();

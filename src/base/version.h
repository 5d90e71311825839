// The program's version, set in one place: the project version in CMakeLists.txt.
#pragma once

const char* korvaneVersion();

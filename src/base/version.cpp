/*
 * Hands out the build's KORVANE_VERSION string; compilation stops without it.
 */
#include "base/version.h"

#ifndef KORVANE_VERSION
#error "KORVANE_VERSION comes from the build (CMakeLists.txt)"
#endif

const char* korvaneVersion() { return KORVANE_VERSION; }

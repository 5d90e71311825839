// The rules every project the editors hold keeps, whatever was loaded or
// done to it: the values the windows, the export and the save rely on.
#pragma once

#include <string>

#include "project/project.h"

// The first rule `project` breaks, in words; empty when it keeps them all.
std::string brokenProjectRule(const Project& project);

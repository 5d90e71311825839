// The commands of korvane-cli. Each command lives in its own cmd_*.cpp with
// its usage line and help paragraph; main.cpp lists them.
#pragma once

#include <string>
#include <vector>

namespace cli {

extern const char* const exportUsage;
extern const char* const exportHelp;
int exportCommand(const std::vector<std::string>& args);

extern const char* const renderUsage;
extern const char* const renderHelp;
int renderCommand(const std::vector<std::string>& args);

extern const char* const renderAnimationUsage;
extern const char* const renderAnimationHelp;
// True when the render arguments ask for an animation (--animation).
bool isAnimationRender(const std::vector<std::string>& args);
int renderAnimationCommand(const std::vector<std::string>& args);
extern const char* const romUsage;
extern const char* const romHelp;
int romCommand(const std::vector<std::string>& args);

extern const char* const importUsage;
extern const char* const importHelp;
int importCommand(const std::vector<std::string>& args);

extern const char* const captureUsage;
extern const char* const captureHelp;
int captureCommand(const std::vector<std::string>& args);

extern const char* const pushUsage;
extern const char* const pushHelp;
int pushCommand(const std::vector<std::string>& args);

}  // namespace cli

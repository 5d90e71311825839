// A stand-in for openMSX, given through KORVANE_OPENMSX in tests: a shell
// script that records its arguments one per line in "args" beside itself,
// copies the ROM (its last argument) to "rom" there, then waits for a file
// "go" there (at most about 30 s) and exits with $STANDIN_STATUS (default 0).
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "unit/export/export_fixture.h"

inline constexpr const char* standInEmulatorScript = R"(#!/bin/sh
dir=$(dirname "$0")
for a in "$@"; do printf '%s\n' "$a"; done > "$dir/args.tmp"
for a in "$@"; do rom=$a; done
cp "$rom" "$dir/rom"
mv "$dir/args.tmp" "$dir/args"
i=0
while [ ! -e "$dir/go" ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i + 1)); done
exit ${STANDIN_STATUS:-0}
)";

inline void writeStandInEmulator(const std::filesystem::path& path)
{
    export_fixture::writeFile(path, standInEmulatorScript);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// Calls `done` until it holds, at most about 30 s; no timing is asserted.
template <typename Done>
bool eventually(Done done)
{
    for (int i = 0; i < 3000; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

inline std::vector<std::string> textLines(const std::string& text)
{
    std::vector<std::string> result;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        result.push_back(text.substr(start, end - start));
    return result;
}

// Runs the built korvane-cli with a shell-quoted argument text and collects
// its exit status, standard output and standard error.
#pragma once

#include <string>

#include <sys/wait.h>

#include "unit/export/export_fixture.h"

#ifndef KORVANE_CLI
#error "KORVANE_CLI must name the korvane-cli binary"
#endif

// Carries the result of one run from runCli to the test, with status -1 standing for a shell that
// did not exit normally.
struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Closes the quotes around an inner quote and escapes it: it's becomes 'it'\''s'.
inline std::string quote(const std::string& text)
{
    std::string quoted(1, '\'');
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    quoted += '\'';
    return quoted;
}

// The shell splits args, so callers quote their paths themselves; the output goes through files in
// a folder made for this run.
inline CliRun runCli(const std::string& args)
{
    export_fixture::TempDir streams;
    const std::string out = (streams.path / "out").string();
    const std::string err = (streams.path / "err").string();
    const std::string command = quote(KORVANE_CLI) + " " + args + " >" + quote(out) + " 2>" + quote(err);
    const int status = std::system(command.c_str());
    CliRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = export_fixture::readFile(out);
    run.err = export_fixture::readFile(err);
    return run;
}

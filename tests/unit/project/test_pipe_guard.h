// Runs a step that is handed a named pipe nobody writes to. A reader that
// waits for a writer would hang the test: after a long grace time a writer
// end is opened, and kept open until the step is over, so the step can
// finish and the test report the wait instead of hanging.
#pragma once

#include <chrono>
#include <future>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

template <typename Step>
auto runBesidePipe(const std::string& pipe, Step step, bool& waitedForWriter)
{
    auto result = std::async(std::launch::async, step);
    waitedForWriter = result.wait_for(std::chrono::seconds(20)) != std::future_status::ready;
    int writer = -1;
    if (waitedForWriter)
        writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    auto value = result.get();
    if (writer >= 0)
        ::close(writer);
    return value;
}

// Writes the korvane(1) manual page: the page source with its KEYS section
// made from the command table and the titles of the program's tool windows.
// usage: make_manual SOURCE PAGE
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <imgui.h>

#include "app/core/manual_keys.h"
#include "program/program.h"
#include "project/project.h"

namespace {

// The titles of the windows F1, F2, ... open, as the program hands them in.
std::vector<std::string> toolTitles()
{
    ImGui::CreateContext();
    std::vector<std::string> titles;
    {
        Project project;
        Document document(project);
        Program program(document);
        program.frameLoop.start();
        for (const ToolBase* tool : program.frameLoop.tools)
            titles.push_back(tool->title());
    }
    ImGui::DestroyContext();
    return titles;
}

int fail(const std::string& why)
{
    std::fprintf(stderr, "make_manual: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return fail("usage: make_manual SOURCE PAGE");
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream source;
    source << in.rdbuf();
    if (!in)
        return fail(std::string("cannot read ") + argv[1]);
    const ManualKeys keys = manualKeys(toolTitles());
    if (!keys.problem.empty())
        return fail(keys.problem);
    const std::string page = withSection(source.str(), manualKeysMarker, keys.text);
    if (page.empty())
        return fail(std::string(argv[1]) + " has no line \"" + std::string(manualKeysMarker) + "\"");
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << page;
    out.close();
    if (!out)
        return fail(std::string("cannot write ") + argv[2]);
    return 0;
}

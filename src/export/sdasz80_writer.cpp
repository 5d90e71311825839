#include "export/sdasz80_writer.h"

#include <cstdio>

#include "export/c_writer.h"

namespace exporter {
namespace {

std::string globalLabel(const std::string& name) { return "_" + name + "::"; }

std::string globalConstant(const std::string& name, size_t value)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%02zX", value);
    return name + " == " + text;
}

std::string cAddress(const std::string& name) { return "_" + name; }

std::vector<std::string> moduleLines(const std::string& module)
{
    return {"    .module " + module, "    .area _CODE", ""};
}

}  // namespace

const Z80Syntax& sdasz80Syntax()
{
    static const Z80Syntax syntax{globalLabel, globalConstant, cAddress, ".db", ".dw", "0x", "#", "s",
                                  "Numbers are hexadecimal. Assembles with sdasz80 (SDCC); in C, _name is name.",
                                  moduleLines};
    return syntax;
}

std::vector<FormatFile> sdasz80Files(const KindData& data, const std::string& title, const Names& names)
{
    std::vector<FormatFile> files = z80Files(sdasz80Syntax(), data, names, title);
    files.push_back({names.file(data.file, "h"),
                     cHeader(data, title, names,
                             "Numbers are hexadecimal. For SDCC's C, with " + names.file(data.file, "s") + ".")});
    return files;
}

}  // namespace exporter

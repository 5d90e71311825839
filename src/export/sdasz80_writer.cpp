/*
 * Supplies the spelling of labels, constants and addresses that the shared Z80 source writer calls
 * through function pointers.
 */
#include "export/sdasz80_writer.h"

#include <cstdio>

namespace exporter {
namespace {

std::string globalLabel(const std::string& name) { return "_" + name + "::"; }

std::string localConstant(const std::string& name, size_t value)
{
    // Two digits at least: 5 gives 0x05 and 300 gives 0x12C.
    char text[24];
    std::snprintf(text, sizeof text, "0x%02zX", value);
    return name + " = " + text;
}

std::string cAddress(const std::string& name) { return "_" + name; }

std::vector<std::string> moduleLines(const std::string& module)
{
    return {"    .module " + module, "    .area _CODE", ""};
}

}  // namespace

const Z80Syntax& sdasz80Syntax()
{
    // The values follow the field order of Z80Syntax; neighbours share types, so swapped ones
    // would still compile.
    static const Z80Syntax syntax{globalLabel, localConstant, cAddress, ".db", ".dw", "0x", "#", "s",
                                  "Numbers are hexadecimal. Assembles with sdasz80 (SDCC); in C, _name is name.",
                                  moduleLines};
    return syntax;
}

std::vector<FormatFile> sdasz80Files(const KindData& data, const std::string& title, const Names& names)
{
    return z80Files(sdasz80Syntax(), data, names, title);
}

}  // namespace exporter

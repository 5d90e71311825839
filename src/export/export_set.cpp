/*
 * Collects what an export reads from a project and makes project text fit for a comment line. The
 * spans refer to the project's own lists, so the project must outlive the input and those lists
 * must not be resized meanwhile.
 */
#include "export/export_set.h"

namespace exporter {

ExportInput inputFrom(const Project& project)
{
    ExportInput input;
    input.title = project.getDocString("title");
    // subspan(1) on an empty list would be out of range; without a second palette the span stays
    // empty.
    if (project.palettes.size() > 1)
        input.palettes = std::span<const Palette>(project.palettes).subspan(1);
    input.patterns = project.patterns;
    input.gfx = project.spritesGFX;
    input.animations = project.animations;
    input.kind = project.spriteKind;
    return input;
}

std::string commentText(const std::string& text)
{
    std::string safe;
    safe.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Unsigned, since UTF-8 bytes from 0x80 up could otherwise be negative and count as
        // control characters.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            safe += ' ';
        } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80
                   && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            safe += ' ';  // U+0080 to U+009F, the second row of control characters
            ++i;
        } else {
            safe += char(c);
        }
    }
    return safe;
}

}  // namespace exporter

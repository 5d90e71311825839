// korvane-cli render: the preview of one Sprite GFX as a PNG.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "cli/cli_commands.h"
#include "cli/cli_common.h"
#include "project/png_writer.h"
#include "export/export_files.h"
#include "msx/composition.h"
#include "msx/composition_mode.h"

namespace cli {

// Draws one Sprite GFX as an RGB image in memory and writes it as a PNG. Arguments are checked
// before the project is read, and the GFX and palette numbers are checked against the project
// before they index its lists. The GFX is then composed into a grid of colour codes, and each cell
// is looked up in the palette and spread over a square block of pixels. The file writer is called
// only once encoding has succeeded.
const char* const renderUsage = "  korvane-cli render PROJECT GFX OUT.png [--palette N] [--zoom Z] [--no-or]\n"
                                 "                     [--exact]\n";
const char* const renderHelp =
    "render  writes the preview of Sprite GFX number GFX (counted from 1) as a PNG\n"
    "        of the 256x256 sprite space, magnified Z times (1 to 16, default 1),\n"
    "        in palette N (counted from 1, default 1), with OR mixing unless\n"
    "        --no-or; where no layer pixel is, the background is (255, 0, 255).\n"
    "        --exact composes as the chip shows it (V9938 sprite mode 2: 8 planes\n"
    "        per line, CC rules; TMS9918 sprite mode 1: 4 planes per line, each\n"
    "        layer's colour; colour 0 transparent, so it shows the background);\n"
    "        --no-or has no effect then. A project of magnified sprites shows\n"
    "        each sprite pixel as 2x2 pixels (a 512x512 sprite space).\n";

namespace {

constexpr uint8_t background[3] = {255, 0, 255};  // the preview's default background

}  // namespace

int renderCommand(const std::vector<std::string>& args)
{
    // Tested before the split because the still form does not list --animation and expects three
    // names, not two.
    if (isAnimationRender(args))
        return renderAnimationCommand(args);
    const Arguments parsed = splitProjectArguments(args, {"--palette", "--zoom"}, {"--no-or", "--exact"});
    if (parsed.positional.size() != 3)
        return usageError("render needs PROJECT, GFX and OUT.png");
    if (const auto refused = refuseEmpty(parsed, {"PROJECT", "GFX", "OUT.png"}))
        return *refused;
    int gfxNumber = 1;
    if (const auto refused = readGfxArgument(parsed.positional[1], gfxNumber))
        return *refused;
    int paletteNumber = 1;
    int zoom = 1;
    bool orDraw = true;
    bool exact = false;
    for (const auto& [name, value] : parsed.options) {
        if (name == "--exact") {
            exact = true;
        } else if (name == "--no-or") {
            orDraw = false;
        } else if (name == "--zoom") {
            const std::optional<int> number = parseNumber(value, 1, 16);
            if (!number)
                return usageError("--zoom takes a whole number from 1 to 16, not \"" + value + "\"");
            zoom = *number;
        } else if (const auto refused = readPaletteOption(value, paletteNumber)) {
            return *refused;
        }
    }

    Project project;
    if (!projectRead(storage::read(project, parsed.positional[0], repairOf(parsed)), parsed.positional[0]))
        return exitFailure;
    if (const auto refused = refuseShowing(project, gfxNumber, paletteNumber))
        return *refused;

    const SpriteGeometry geometry = geometryOf(project);
    ComposedGfx composed;
    compose(compositionMode(exact, orDraw), project.spritesGFX[size_t(gfxNumber - 1)], project.patterns, composed,
            geometry);
    // Palette numbers are not shifted by one as the GFX number is: element 0 of the list is a
    // placeholder, so palette 1 is element 1.
    const Palette& palette = project.palettes[size_t(paletteNumber)];
    // Magnification comes on top of --zoom: --zoom 3 at magnification 2 gives blocks of 6 pixels
    // and a side of 256 * 6 = 1536.
    zoom *= geometry.magnification;
    const int side = spriteGeometry.spaceSide * zoom;
    std::vector<uint8_t> image(size_t(side) * size_t(side) * 3);
    for (int x = 0; x < spriteGeometry.spaceSide; ++x) {
        for (int y = 0; y < spriteGeometry.spaceSide; ++y) {
            const int code = composedCode(composed, x, y);
            uint8_t rgb[3] = {background[0], background[1], background[2]};
            // A negative code means no pixel is shown here, so the background stays; code 0 passes
            // the test and is looked up like the others.
            if (code >= 0) {
                // Red is in the lowest byte, then green, then blue; the top byte is dropped.
                // 0xFF0080FF gives 255, 128, 0.
                const uint32_t colour = paletteCodeRgba(palette, code);
                rgb[0] = uint8_t(colour & 0xFF);
                rgb[1] = uint8_t((colour >> 8) & 0xFF);
                rgb[2] = uint8_t((colour >> 16) & 0xFF);
            }
            for (int dy = 0; dy < zoom; ++dy) {
                // Rows lie top to bottom, three bytes a pixel with no padding. With zoom 2 and
                // side 512, cell x 3, y 1 has its second row (dy 1) at pixel 3 * 512 + 6 = 1542,
                // byte 4626.
                uint8_t* row = &image[(size_t(y * zoom + dy) * size_t(side) + size_t(x * zoom)) * 3];
                for (int dx = 0; dx < zoom; ++dx)
                    std::memcpy(row + dx * 3, rgb, 3);
            }
        }
    }

    std::string png;
    if (!png_writer::encodeRgb(image.data(), side, side, png))
        return failure("can't encode the PNG image");
    const exporter::WriteResult result = exporter::writeFiles({{parsed.positional[2], png}});
    if (result.code != 0)
        return failure(exporter::errorLine(result));
    reportLinks(result);
    return exitOk;
}

}  // namespace cli

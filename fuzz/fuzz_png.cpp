// libFuzzer target: any bytes as a picture to import.
//
// The reader either refuses the bytes with a reason or gives a picture of
// the size it says; a picture small enough to plan is planned in each kind
// of import, and every plan either says why it cannot be made or, applied to
// a new project, leaves only values the editors can use and an export that
// is accepted.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "project/project.h"
#include "project/project_rules.h"
#include "document/document.h"
#include "export/export_formats.h"
#include "msx/picture.h"
#include "msx/picture_import.h"
#include "document/apply_import.h"

namespace {

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

// Planning reads every pixel several times: larger pictures are left to the
// reader's checks alone, to keep the run fast.
constexpr size_t plannedPixels = size_t(64) * 1024;

void checkImport(const Picture& picture, picture_import::Options options)
{
    Project project;
    seedNewProject(project);
    const picture_import::Plan plan = picture_import::planImport(project, picture, options);
    if (!plan.ok) {
        check(!plan.reasons.empty(), "a refused import says why");
        return;
    }
    Document document(project);
    picture_import::applyImport(document, plan);
    const std::string broken = brokenProjectRule(project);
    if (!broken.empty())
        std::fprintf(stderr, "%s\n", broken.c_str());
    check(broken.empty(), "an imported project keeps the editors' rules");
    const exporter::ExportPlan exported = exporter::planExport(
        exporter::inputFrom(project), exporter::DataSet::All, {exporter::Format::Asm, ""}, "out");
    check(exported.refusal.code == 0, "an imported project exports");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Picture picture;
    std::string error;
    if (!decodePng(data, size, picture, error)) {
        check(!error.empty(), "a refused picture says why");
        return 0;
    }
    check(picture.width > 0 && picture.height > 0, "a picture has pixels");
    check(picture.width <= maxPictureSide && picture.height <= maxPictureSide, "a picture's sides are in range");
    check(picture.rgba.size() == size_t(picture.width) * size_t(picture.height) * 4, "every pixel is there");
    if (picture.rgba.size() / 4 > plannedPixels)
        return 0;
    // The last byte picks the options, so that the fuzzer explores them too.
    const uint8_t pick = size > 0 ? data[size - 1] : 0;
    picture_import::Options options;
    options.palette = 1 + pick % 3;
    options.approximate = (pick & 0x04) != 0;
    options.newPalette = (pick & 0x08) != 0;
    if ((pick & 0x10) != 0) {
        options.frameWidth = 1 + (pick >> 5) * 8;
        options.frameHeight = options.frameWidth;
    }
    checkImport(picture, options);
    return 0;
}

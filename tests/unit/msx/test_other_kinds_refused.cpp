// What does not yet work in sprite mode 1 or with 8x8 patterns says so
// instead of writing data laid out for 16x16 sprite mode 2: the exports of
// patterns and Sprite GFX and the picture import. Palettes, animations and
// magnified 16x16 sprite mode 2 projects go on as before.
#include <gtest/gtest.h>

#include "export/export_formats.h"
#include "export/export_set.h"
#include "msx/picture_import.h"
#include "document/document.h"

namespace {

Project& projectOfKind(Project& project, SpriteKind kind)
{
    seedNewProject(project);
    project.spriteKind = kind;
    project.patterns.assign(size_t(geometryOf(project).patternsPerBank()), SpritePattern::blank());
    project.spritesGFX = {{"A", {{0, 0, 1, true, 5}}}};
    return project;
}

TEST(OtherKinds, ExportsOfPatternsAndGfxAreRefusedWithTheReason)
{
    struct Row {
        SpriteKind kind;
        exporter::DataSet set;
        const char* reason;  // empty: planned as before
    } rows[] = {
        {{1, 16, false}, exporter::DataSet::All, "do not write sprite mode 1 patterns"},
        {{1, 16, false}, exporter::DataSet::Gfx, "do not write sprite mode 1 patterns"},
        {{2, 8, false}, exporter::DataSet::Patterns, "do not write 8x8 patterns"},
        {{1, 8, false}, exporter::DataSet::Palettes, ""},
        {{2, 16, true}, exporter::DataSet::All, ""},
    };
    for (const Row& row : rows) {
        Project project;
        projectOfKind(project, row.kind);
        const exporter::ExportPlan plan =
            exporter::planExport(exporter::inputFrom(project), row.set, exporter::ExportOptions{}, "out");
        if (*row.reason == '\0') {
            EXPECT_EQ(plan.refusal.code, 0) << plan.refusal.reason;
            EXPECT_FALSE(plan.files.empty());
        } else {
            EXPECT_EQ(plan.refusal.code, 1);
            EXPECT_NE(plan.refusal.reason.find(row.reason), std::string::npos) << plan.refusal.reason;
            EXPECT_TRUE(plan.files.empty());
        }
    }
}

TEST(OtherKinds, PictureImportIsRefusedWithTheReason)
{
    Picture picture = Picture::blank(16, 16);
    picture.setPixel(3, 3, 255, 255, 255);
    struct Row {
        SpriteKind kind;
        const char* reason;
    } rows[] = {
        {{1, 16, false}, "not imported into sprite mode 1 projects"},
        {{2, 8, true}, "not imported into 8x8 projects"},
    };
    for (const Row& row : rows) {
        Project project;
        projectOfKind(project, row.kind);
        const picture_import::Plan plan = picture_import::planImport(project, picture, picture_import::Options{});
        EXPECT_FALSE(plan.ok);
        ASSERT_EQ(plan.reasons.size(), 1u);
        EXPECT_NE(plan.reasons[0].find(row.reason), std::string::npos) << plan.reasons[0];
    }
}

}  // namespace

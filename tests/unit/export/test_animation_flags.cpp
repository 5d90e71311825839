// The flags byte of an exported animation: bit 0 set when it loops, bit 1
// set when it runs at 50 Hz. The fixture's animations tell the two bits
// apart (one loops at 60 Hz, one plays once at 50 Hz), so a swap of the
// bits, or one bit standing for the other, shows here and not only on an
// emulated MSX.
#include <gtest/gtest.h>

#include "export/bin_writer.h"
#include "export/export_data.h"
#include "export/export_formats.h"

namespace {

Animation animation(const char* name, bool loop, int rate)
{
    Animation made;
    made.name = name;
    made.loop = loop;
    made.rate = rate;
    made.frames = {{0, 5}, {1, 7}};
    return made;
}

const std::vector<Animation> fixture = {
    animation("loops at 60", true, 60),
    animation("once at 50", false, 50),
    animation("loops at 50", true, 50),
    animation("once at 60", false, 60),
};
constexpr uint8_t expectedFlags[] = {0x01, 0x02, 0x03, 0x00};
const char* const expectedNotes[] = {"loops, 60 Hz", "plays once, 50 Hz", "loops, 50 Hz", "plays once, 60 Hz"};

}  // namespace

TEST(AnimationFlags, BitZeroLoopsBitOneIsFiftyHertz)
{
    const exporter::KindData data = exporter::walkAnims(fixture, 2);
    ASSERT_EQ(data.groups.size(), 1u);
    ASSERT_EQ(data.groups[0].blocks.size(), fixture.size());
    for (size_t k = 0; k < fixture.size(); ++k) {
        SCOPED_TRACE(fixture[k].name);
        const exporter::DataBlock& block = data.groups[0].blocks[k];
        ASSERT_GE(block.rows.size(), 2u);
        EXPECT_EQ(block.rows[0].bytes, std::vector<uint8_t>{2}) << "the frame count";
        EXPECT_EQ(block.rows[1].bytes, std::vector<uint8_t>{expectedFlags[k]});
        EXPECT_EQ(block.rows[1].note, expectedNotes[k]);
    }
}

// The bin file holds the same byte after each animation's frame count.
TEST(AnimationFlags, TheBinFileHoldsTheFlags)
{
    exporter::ExportInput input;
    input.animations = fixture;
    std::vector<SpriteGfx> gfx(2);
    input.gfx = gfx;
    const exporter::ExportPlan plan =
        exporter::planExport(input, exporter::DataSet::Anims, {exporter::Format::Bin, ""}, "out");
    ASSERT_EQ(plan.refusal.code, 0) << plan.refusal.reason;
    ASSERT_EQ(plan.files.size(), 1u);
    const std::string& bytes = plan.files[0].text;
    // A table of 4 two-byte offsets, then per animation: count, flags, 2 x (gfx, ticks).
    ASSERT_EQ(bytes.size(), 8u + 4u * 6u);
    for (size_t k = 0; k < fixture.size(); ++k) {
        SCOPED_TRACE(fixture[k].name);
        const size_t offset = uint8_t(bytes[2 * k]) | size_t(uint8_t(bytes[2 * k + 1])) << 8;
        ASSERT_LT(offset + 1, bytes.size());
        EXPECT_EQ(uint8_t(bytes[offset]), 2);
        EXPECT_EQ(uint8_t(bytes[offset + 1]), expectedFlags[k]);
    }
}

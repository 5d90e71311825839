// The "MSX" menu, headless, with a stand-in openMSX (tests/unit/emulator):
// the state it shows, Live pushes of finished edits, Capture Sprites as one
// step, Disconnect, and a lost connection told once.
#include <filesystem>

#include "gui/headless.h"
#include "unit/emulator/stand_in_openmsx.h"
#include "unit/emulator/test_scoped_env.h"
#include "unit/emulator/test_stand_in_emulator.h"

namespace {

class MsxMenuTest : public TempDirAppTest {
protected:
    void SetUp() override
    {
        TempDirAppTest::SetUp();
        // SCREEN 5 with its tables where BASIC puts them.
        machine.registers[0] = 0x06;
        machine.registers[1] = 0x62;
        // Register 5 places the sprite attributes at 0x7600 and the line colours 0x200 below, at
        // 0x7400. Register 6 counts in steps of 0x800, so 0x0F puts the patterns at 0x7800. The
        // tests use these addresses directly.
        machine.registers[5] = 0xEF;
        machine.registers[6] = 0x0F;
        machine.vram[0x7600] = 216;  // no plane shown
    }
    void TearDown() override
    {
        program->msxMenu.link.disconnect();
        TempDirAppTest::TearDown();
    }
    MsxMenu& menu() { return program->msxMenu; }
    const Project& shown() { return program->document.project(); }
    void connectStandIn()
    {
        ASSERT_EQ(menu().link.adopt(emulator.connect()), "");
    }
    void menuItem(const std::string& item)
    {
        clickItem("MSX");
        frame();
        clickItem("MSX/" + item);
        frame();
    }

    stand_in::FakeMachine machine;
    // Declared after machine, so it is destroyed first, while the machine its handler calls still
    // exists.
    stand_in::StandInOpenmsx emulator{[this](const std::string& command) { return machine.handle(command); }};
};

TEST_F(MsxMenuTest, TheMenuShowsTheConnectionAndTheEmulatorsToConnectTo)
{
    ScopedEnv tmpdir("TMPDIR", dir.string());
    frame();
    clickItem("MSX");
    frame();
    EXPECT_EQ(menu().link.status(), "Not connected");
    ASSERT_TRUE(ui_probe::find("MSX/Status"));
    ASSERT_TRUE(ui_probe::find("MSX/Run on MSX2"));
    moveMouse(item("MSX/Connect to openMSX").centre());
    frames(3);
    EXPECT_FALSE(ui_probe::find("MSX/Connect to openMSX/openMSX#0")) << "no openMSX runs under this TMPDIR";

    connectStandIn();
    EXPECT_EQ(menu().link.status(), "Connected: openMSX 4242, SCREEN 5, sprite mode 2, 16x16");
    menuItem("Disconnect");
    EXPECT_EQ(menu().link.status(), "Not connected");
}

TEST_F(MsxMenuTest, LivePushesEachFinishedEditIntoTheMachine)
{
    frame();
    connectStandIn();
    menuItem("Live");
    ASSERT_TRUE(menu().link.live);
    menu().link.flush();
    // Counted after a flush, so writes caused by switching Live on are not mistaken for the
    // stroke's.
    const int before = machine.writeCommands;
    // A gesture still open (the frame loop closes it once the mouse is up).
    program->document.beginStep("Paint");
    program->document.editPattern("Paint", 2, [](SpritePattern& p) { p.setPixel(0, 0, 1); });
    // Called directly because a full frame would close the open step and let the edit go out.
    menu().update();
    menu().link.flush();
    EXPECT_EQ(machine.writeCommands, before) << "nothing is pushed while the stroke goes on";
    program->document.endStep();
    frame();
    menu().link.flush();
    // A 16x16 pattern takes 32 bytes, so pattern 2 starts at 0x7840; its top left pixel is the
    // high bit of the first byte, hence 0x80.
    EXPECT_EQ(machine.vram[0x7800 + 2 * 32], 0x80);

    menuItem("Live");
    EXPECT_FALSE(menu().link.live);
    program->document.editPattern("Paint", 3, [](SpritePattern& p) { p.setPixel(0, 0, 1); });
    frame();
    menu().link.flush();
    EXPECT_EQ(machine.vram[0x7800 + 3 * 32], 0x00) << "nothing is written while Live is off";
}

TEST_F(MsxMenuTest, CaptureSpritesAddsASpriteGfxAsOneStep)
{
    machine.vram[0x7800 + 5 * 32] = 0xFF;   // pattern 5, top line
    // Y, X, pattern number and an unused byte, then 216 as the next Y, which ends the list. At
    // 16x16 the number counts 8x8 blocks, four to a pattern, so 20 means pattern 5.
    const uint8_t plane[] = {49, 60, 20, 0, 216};
    std::copy(std::begin(plane), std::end(plane), machine.vram.begin() + 0x7600);
    machine.vram[0x7400] = 0x07;
    frame();
    connectStandIn();
    const size_t gfxBefore = shown().spritesGFX.size();
    menuItem("Capture Sprites");
    frame();
    EXPECT_TRUE(popupOpen("Done !"));
    ASSERT_EQ(shown().spritesGFX.size(), gfxBefore + 1);
    EXPECT_EQ(program->document.undoName(), "Capture Sprites");
    const SpriteLayer& layer = shown().spritesGFX.back().layers.at(0);
    EXPECT_EQ(layer.pattern, 5);
    EXPECT_EQ(shown().patterns[5].pixel(3, 0), 1);
    EXPECT_EQ(shown().patterns[5].lineColour[0], 7);
    EXPECT_EQ(program->spriteEditor.state.currentGfx, int(gfxBefore));
    ASSERT_TRUE(program->document.undo());
    EXPECT_EQ(shown().spritesGFX.size(), gfxBefore);
}

TEST_F(MsxMenuTest, ALostConnectionIsToldOnceAndTheEditorGoesOn)
{
    frame();
    connectStandIn();
    emulator.hangUp();
    ASSERT_TRUE(eventually([&] {
        frame();
        return !menu().link.connected();
    }));
    frame();
    EXPECT_TRUE(popupOpen("Error"));
    MainMenuBar& bar = program->frameLoop.mainMenuBar;
    EXPECT_NE(bar.errorText().find("openMSX 4242 was lost"), std::string::npos) << bar.errorText();
    bar.dismissMessages();
    // Extra frames after the message is dismissed would bring it back if the loss were reported on
    // every frame.
    frames(5);
    EXPECT_FALSE(bar.errorShown()) << "told once";
    EXPECT_EQ(menu().link.status(), "Not connected");
}

TEST_F(MsxMenuTest, RunOnMsx2WithoutASpriteGfxSaysWhy)
{
    frame();
    menuItem("Run on MSX2");
    frame();
    EXPECT_TRUE(popupOpen("Error"));
    EXPECT_NE(program->frameLoop.mainMenuBar.errorText().find("No Sprite GFX"), std::string::npos);
    EXPECT_FALSE(menu().link.connected());
}

}  // namespace

// The openMSX control connection without openMSX: the protocol's text, the
// connection's replies, time-outs and lost connections with a stand-in, the
// socket folder rules, the register-to-address rules of every mode, the
// push's minimal writes and the capture of tables.
#include <filesystem>
#include <fstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <gtest/gtest.h>

#include "document/document.h"
#include "emulator/live_link.h"
#include "emulator/live_push.h"
#include "emulator/openmsx_connection.h"
#include "emulator/openmsx_protocol.h"
#include "emulator/sprite_capture.h"
#include "emulator/vdp_state.h"
#include "msx/composition_mode.h"
#include "unit/emulator/stand_in_openmsx.h"
#include "unit/emulator/test_scoped_env.h"
#include "unit/emulator/test_stand_in_emulator.h"

using namespace openmsx_link;
using namespace std::chrono_literals;

namespace {

// ---- The protocol's text ----

TEST(OpenmsxProtocol, RepliesLogsAndUpdatesArriveInPiecesAnywhere)
{
    const std::string stream =
        "<openmsx-output>\n<log level=\"info\">SRAM &quot;x&quot;</log>\n<reply result=\"ok\">96</reply>\n"
        "<update type=\"status\" name=\"paused\">false</update>\n"
        "<reply result=\"nok\">invalid command name &quot;bogus&quot;&#x0a;</reply>\n<reply result=\"ok\"></reply>\n";
    OutputParser parser;
    std::vector<Element> elements;
    // Feeding one character at a time and draining after each puts a split at every place in the
    // stream, inside tags, attributes and entities too. An element must come out once, when its
    // closing tag is complete.
    for (const char c : stream) {
        parser.feed(std::string_view(&c, 1));
        while (std::optional<Element> element = parser.next())
            elements.push_back(*element);
    }
    ASSERT_FALSE(parser.broken());
    // The opening openmsx-output tag yields no element of its own; the log, the three replies and
    // the update make five.
    ASSERT_EQ(elements.size(), 5u);
    EXPECT_EQ(elements[0].kind, Element::Kind::Log);
    EXPECT_EQ(elements[0].level, "info");
    EXPECT_EQ(elements[0].text, "SRAM \"x\"");
    EXPECT_EQ(elements[1].kind, Element::Kind::Reply);
    EXPECT_TRUE(elements[1].ok);
    EXPECT_EQ(elements[1].text, "96");
    EXPECT_EQ(elements[2].kind, Element::Kind::Update);
    EXPECT_FALSE(elements[3].ok);
    EXPECT_EQ(elements[3].text, "invalid command name \"bogus\"\n");
    EXPECT_TRUE(elements[4].ok);
    // A reply without text is still an element. Were it skipped, a command that returns nothing
    // would look unanswered and later replies would be matched to the wrong commands.
    EXPECT_EQ(elements[4].text, "");
}

TEST(OpenmsxProtocol, TextThatIsNotTheProtocolBreaksTheStream)
{
    // This is what a shell prints when the program is missing. Plain text outside any tag marks
    // the stream as broken instead of being skipped.
    OutputParser parser;
    parser.feed("sh: 1: openmsx: not found\n");
    EXPECT_TRUE(parser.broken());
}

TEST(OpenmsxProtocol, CommandsAreEscapedAndEntitiesDecoded)
{
    // Braces and the dollar sign belong to Tcl and pass unchanged; the characters that mean
    // something to XML are replaced.
    EXPECT_EQ(commandElement("if {$a < 2 && $b > \"x\"} {}"),
              "<command>if {$a &lt; 2 &amp;&amp; $b &gt; &quot;x&quot;} {}</command>\n");
    // The numeric entities are decimal 65 (A), hex 42 (B) and hex E9, which becomes the two UTF-8
    // bytes C3 A9. An unknown name and a lone ampersand stay as they are.
    EXPECT_EQ(xmlUnescape("&lt;&gt;&amp;&quot;&apos;&#65;&#x42;&#xe9;&bogus;&"), "<>&\"'AB\xC3\xA9&bogus;&");
    EXPECT_EQ(xmlUnescape(xmlEscape("a<b>&'\"")), "a<b>&'\"");
}

TEST(OpenmsxProtocol, VramTravelsAsHex)
{
    const uint8_t bytes[] = {0x00, 0xFF, 0x80, 0x0C};
    EXPECT_EQ(hexText(bytes, 4), "00ff800c");
    // Upper and lower case digits are both read, though hexText() writes lower case. An odd number
    // of digits or a character that is no hex digit gives no value rather than a partial result.
    EXPECT_EQ(hexBytes("00ff800C"), (std::vector<uint8_t>{0x00, 0xFF, 0x80, 0x0C}));
    EXPECT_FALSE(hexBytes("0"));
    EXPECT_FALSE(hexBytes("zz"));
    // Addresses and lengths are sent in decimal: 0x7800 is 30720. H* makes Tcl give the high digit
    // of each byte first, the order hexText() uses.
    EXPECT_EQ(readVramCommand(0x7800, 32), "binary scan [debug read_block VRAM 30720 32] H* h; set h");
    // A single byte goes as a plain decimal value; a longer run goes as one block with its bytes
    // packed from hex.
    EXPECT_EQ(writeVramCommand(16, bytes, 1), "debug write VRAM 16 0");
    EXPECT_EQ(writeVramCommand(16, bytes, 4), "debug write_block VRAM 16 [binary format H* 00ff800c]");
}

// ---- The connection ----

TEST(OpenmsxConnection, EachCommandGetsItsOwnReply)
{
    // The handler plays the emulator's side: it gets the text of each command and returns the
    // reply element to send back.
    stand_in::StandInOpenmsx emulator([](const std::string& command) {
        if (command == "vdpreg 1")
            return stand_in::okReply("96");
        return stand_in::errorReply("invalid command name \"" + command + "\"");
    });
    std::unique_ptr<Connection> connection = emulator.connect();
    const Reply ok = connection->command("vdpreg 1");
    EXPECT_TRUE(ok.ok);
    // answered() tells whether a reply came at all, ok whether it was a success. The refused
    // command below is answered but not ok, so a Tcl error is not mistaken for a lost connection.
    EXPECT_TRUE(ok.answered());
    EXPECT_EQ(ok.text, "96");
    const Reply bad = connection->command("bogus");
    EXPECT_FALSE(bad.ok);
    EXPECT_TRUE(bad.answered());
    // The newline at the end is not in the handler's message; it is part of the error text as the
    // caller gets it.
    EXPECT_EQ(bad.error(), "invalid command name \"bogus\"\n");
    EXPECT_EQ(emulator.commands(), (std::vector<std::string>{"vdpreg 1", "bogus"}));
    EXPECT_TRUE(connection->check());
    EXPECT_FALSE(connection->takeLostNotice());
}

TEST(OpenmsxConnection, AReplyAfterItsTimeOutIsDroppedNotGivenToTheNextCommand)
{
    // Atomic because the handler runs beside the test: the command below gives up after 20 ms
    // while the handler is still asleep.
    std::atomic<bool> slow{true};
    stand_in::StandInOpenmsx emulator([&](const std::string& command) {
        // exchange() returns the old value and clears the flag in one step, so the first command
        // is delayed and later ones are answered at once.
        if (slow.exchange(false))
            std::this_thread::sleep_for(300ms);
        return stand_in::okReply("reply to " + command);
    });
    std::unique_ptr<Connection> connection = emulator.connect();
    const Reply late = connection->command("first", 20ms);
    EXPECT_FALSE(late.ok);
    EXPECT_FALSE(late.answered());
    EXPECT_NE(late.failure.find("did not answer within"), std::string::npos) << late.failure;
    // The reply to "first" is still on its way and arrives ahead of this one. It has to be counted
    // off and dropped, or "second" would be handed "reply to first" and each later command would
    // be one reply behind.
    const Reply next = connection->command("second");
    EXPECT_TRUE(next.ok);
    EXPECT_EQ(next.text, "reply to second");
    // A time-out alone does not end the connection; it stays usable for further commands.
    EXPECT_FALSE(connection->lost());
}

TEST(OpenmsxConnection, ALostConnectionIsToldOnceAndEveryLaterCommandFails)
{
    stand_in::StandInOpenmsx emulator([](const std::string&) { return stand_in::okReply("1"); });
    std::unique_ptr<Connection> connection = emulator.connect();
    ASSERT_TRUE(connection->command("a").ok);
    emulator.hangUp();
    // The hang-up may take a moment to be seen, so check() is repeated until it reports the loss.
    ASSERT_TRUE(eventually([&] { return !connection->check(); }));
    EXPECT_TRUE(connection->lost());
    const std::optional<std::string> notice = connection->takeLostNotice();
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->find("openMSX 4242"), std::string::npos) << *notice;
    // Taking the notice clears it, so the user is told of one loss once. The failing command below
    // must not bring it back.
    EXPECT_FALSE(connection->takeLostNotice());
    const Reply after = connection->command("b");
    EXPECT_FALSE(after.ok);
    EXPECT_FALSE(after.answered());
    EXPECT_FALSE(connection->takeLostNotice());
}

TEST(OpenmsxConnection, AStartedEmulatorThatEndsIsALostConnection)
{
    std::string error;
    // The stand-in ignores "-control stdio" and ends at once.
    std::unique_ptr<Connection> connection = Connection::start({"/bin/sh", "-c", "exit 0"}, error);
    // Starting succeeds as soon as the program runs; that it ends at once shows up later, through
    // check(). The arguments added after the -c script become the shell's positional parameters,
    // so they do not disturb "exit 0".
    ASSERT_TRUE(connection) << error;
    EXPECT_TRUE(connection->startedHere());
    EXPECT_GT(connection->pid(), 0);
    EXPECT_TRUE(eventually([&] { return !connection->check(); }));
    EXPECT_TRUE(connection->takeLostNotice());
    EXPECT_FALSE(connection->takeLostNotice());
    EXPECT_FALSE(connection->command("vdpreg 0").answered());
}

TEST(OpenmsxConnection, AStartedProgramThatIsNotOpenmsxIsRefused)
{
    // The sleep keeps the program alive after its line of text, so the refusal must come from what
    // it wrote and not from its ending.
    std::string error;
    std::unique_ptr<Connection> connection =
        Connection::start({"/bin/sh", "-c", "echo 'not the protocol'; sleep 5"}, error);
    ASSERT_TRUE(connection) << error;
    const Reply reply = connection->command("vdpreg 0", 10s);
    EXPECT_FALSE(reply.answered());
    EXPECT_NE(reply.failure.find("not openMSX's control protocol"), std::string::npos) << reply.failure;
    // The shell may still be in its sleep here, so closing is given a limit of one second.
    connection->close(1s);
}

// ---- The sockets of running emulators ----

class SocketFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the name keeps test programs that run at the same time apart.
        // Leftovers of an earlier process with the same id are removed before the folder is made
        // anew.
        base = std::filesystem::temp_directory_path() / ("korvane-sockets-" + std::to_string(::getpid()));
        std::filesystem::remove_all(base);
        std::filesystem::create_directories(base);
        // The socket folder is named by the code under test, so the fixture follows its naming. It
        // is then made with mode 0700, as a folder that others may write to is refused.
        folder = socketFolder(base.string());
        ::mkdir(folder.c_str(), 0700);
    }
    void TearDown() override
    {
        // Closing a listening descriptor does not remove the socket's file; that goes with the
        // whole folder below.
        for (const int fd : listening)
            ::close(fd);
        std::filesystem::remove_all(base);
    }
    // Opens a real listening socket at the path and keeps it open until TearDown(). An ASSERT in
    // here leaves this helper only, so the calling test is marked as failed but runs on.
    void listenAt(const std::string& path)
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        // sun_path is a short fixed array, and snprintf cuts what does not fit while keeping the
        // final zero, so the folder's path has to stay short.
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
        // The backlog lets a client's connect() succeed although the test never accepts. That is
        // enough for the connections below, which send no command.
        ASSERT_EQ(::listen(fd, 4), 0);
        listening.push_back(fd);
    }
    std::filesystem::path base;
    std::string folder;
    std::vector<int> listening;
};

TEST_F(SocketFolder, OnlyTheLiveSocketsOfThisUserAreListed)
{
    // The number after "socket." is taken as the emulator's process id. The test uses its own, a
    // process sure to be alive.
    const std::string live = folder + "/socket." + std::to_string(::getpid());
    listenAt(live);
    // A socket left behind by an emulator that is gone (no process has an id
    // that high), a plain file, and a name that is no socket's.
    listenAt(folder + "/socket.999999999");
    std::ofstream(folder + "/socket.1").put('x');
    listenAt(folder + "/other.2");
    std::string why;
    const std::vector<SocketEntry> found = listSockets(base.string(), &why);
    ASSERT_EQ(found.size(), 1u) << why;
    EXPECT_EQ(found[0].pid, ::getpid());
    EXPECT_EQ(found[0].path, live);

    std::string error;
    // With an empty choice the one live socket is taken. A choice given as text is matched against
    // process ids, and a number that is not in the list is an error even if such a process exists.
    std::unique_ptr<Connection> connection = connectChoice("", error, base.string());
    ASSERT_TRUE(connection) << error;
    EXPECT_EQ(connection->pid(), ::getpid());
    EXPECT_EQ(connection->label(), "openMSX " + std::to_string(::getpid()));
    EXPECT_TRUE(connectChoice(std::to_string(::getpid()), error, base.string()));
    EXPECT_FALSE(connectChoice("1", error, base.string()));
    EXPECT_NE(error.find("No openMSX with process id 1"), std::string::npos) << error;
}

TEST_F(SocketFolder, AFolderOthersMayWriteToIsNotUsed)
{
    listenAt(folder + "/socket." + std::to_string(::getpid()));
    ::chmod(folder.c_str(), 0777);
    std::string why;
    EXPECT_TRUE(listSockets(base.string(), &why).empty());
    EXPECT_NE(why.find("may be written by other users"), std::string::npos) << why;
    std::string error;
    // Connecting straight to a path checks the folder as well, so skipping the list does not get
    // round the rule.
    EXPECT_FALSE(Connection::connectSocket(folder + "/socket." + std::to_string(::getpid()), error));
    EXPECT_NE(error.find("Won't connect"), std::string::npos) << error;
}

TEST_F(SocketFolder, NoFolderMeansNoEmulatorRuns)
{
    std::filesystem::remove_all(folder);
    std::string why;
    // A missing folder is an ordinary state, not a failure: the list is empty and the reason says
    // that nothing runs.
    EXPECT_TRUE(listSockets(base.string(), &why).empty());
    EXPECT_NE(why.find("no openMSX of this user is running"), std::string::npos) << why;
}

TEST_F(SocketFolder, TheFolderFollowsTmpdir)
{
    // Without an argument socketFolder() takes its base from TMPDIR, so the result must equal the
    // one SetUp() got by passing base directly.
    ScopedEnv tmpdir("TMPDIR", base.string());
    EXPECT_EQ(socketFolder(), folder);
}

// ---- The registers ----

std::array<uint8_t, 64> registers(uint8_t r0, uint8_t r1, uint8_t r5 = 0, uint8_t r6 = 0, uint8_t r11 = 0,
                                  uint8_t r8 = 0)
{
    // Registers without a parameter stay 0. Mind the order of the arguments: R#11 comes before
    // R#8, so a call that sets R#8 has to give R#11 too.
    std::array<uint8_t, 64> r{};
    r[0] = r0;
    r[1] = r1;
    r[5] = r5;
    r[6] = r6;
    r[8] = r8;
    r[11] = r11;
    return r;
}

TEST(VdpState, EveryScreenModeHasItsSpriteMode)
{
    struct Case {
        uint8_t r0, r1;
        int screen;
        int spriteMode;
    };
    // The mode bits are spread over two registers: M3, M4 and M5 are bits 1 to 3 of R#0, M2 and M1
    // bits 3 and 4 of R#1. So 0x06 in R#0 is M3 and M4, SCREEN 5, and 0x10 in R#1 is M1, a text
    // mode.
    const Case cases[] = {
        {0x00, 0x00, 1, 1}, {0x00, 0x10, 0, 0}, {0x00, 0x08, 3, 1}, {0x02, 0x00, 2, 1}, {0x04, 0x00, 4, 2},
        {0x04, 0x10, 0, 0}, {0x06, 0x00, 5, 2}, {0x08, 0x00, 6, 2}, {0x0A, 0x00, 7, 2}, {0x0E, 0x00, 8, 2},
    };
    for (const Case& c : cases) {
        // R#5 and R#6 get values whose tables are valid in each of these modes, so that the mode
        // alone decides whether the state is usable.
        const VdpState state = vdpStateOf(registers(c.r0, c.r1, 0xFF, 0x0F), 131072);
        EXPECT_EQ(state.screen, c.screen) << int(c.r0) << " " << int(c.r1);
        EXPECT_EQ(state.spriteMode, c.spriteMode) << int(c.r0) << " " << int(c.r1);
        EXPECT_EQ(state.usable(), c.spriteMode != 0) << state.refusal;
    }
    const VdpState text = vdpStateOf(registers(0x00, 0x10), 131072);
    EXPECT_EQ(text.refusal, "SCREEN 0 (TEXT 1) shows no sprites");
    EXPECT_FALSE(vdpStateOf(registers(0x00, 0x18), 131072).usable());  // M1 and M2: no mode
}

TEST(VdpState, Screen5AsBasicSetsIt)
{
    // R#6 counts in steps of 2 KB: 0x0F * 0x800 = 0x7800. R#5 counts in steps of 128 bytes: 0xEF *
    // 0x80 = 0x7780, and clearing the low nine bits gives 0x7600. The colour table lies 512 bytes
    // below that, at 0x7400.
    const VdpState state = vdpStateOf(registers(0x06, 0x62, 0xEF, 0x0F, 0x00), 131072);
    ASSERT_TRUE(state.usable()) << state.refusal;
    EXPECT_EQ(state.patternBase, 0x7800);
    EXPECT_EQ(state.attributeBase, 0x7600);
    EXPECT_EQ(state.colourBase, 0x7400);
    // Bit 1 of R#1 (0x62) selects 16x16 sprites and bit 0 magnification, which is clear here.
    EXPECT_TRUE(state.large);
    EXPECT_FALSE(state.magnified);
    EXPECT_EQ(state.endMark(), 216);
    EXPECT_EQ(describe(state), "SCREEN 5, sprite mode 2, 16x16");
}

TEST(VdpState, TablesMovedByR5R6AndR11)
{
    // R#11 adds 32 KB per step to the attribute address. 0xD7 * 0x80 = 0x6B80, cut to 0x6A00, plus
    // 0x8000 gives 0xEA00; the colour table follows it down to 0xE800, while the patterns at 0x1E
    // * 0x800 depend on R#6 alone.
    const VdpState state = vdpStateOf(registers(0x06, 0x43, 0xD7, 0x1E, 0x01), 131072);
    ASSERT_TRUE(state.usable()) << state.refusal;
    EXPECT_EQ(state.patternBase, 0xF000);
    EXPECT_EQ(state.attributeBase, 0xEA00);
    EXPECT_EQ(state.colourBase, 0xE800);
    EXPECT_TRUE(state.magnified);
    EXPECT_EQ(describe(state), "SCREEN 5, sprite mode 2, 16x16, magnified");
    // Page 3 of a 128 KB V9938.
    const VdpState high = vdpStateOf(registers(0x0E, 0x40, 0xFF, 0x3F, 0x03), 131072);
    // The highest values the registers can hold: 0x3F * 0x800 = 0x1F800 for the patterns, and
    // 0x7E00 + 3 * 0x8000 = 0x1FE00 for the attributes, both still inside 128 KB.
    EXPECT_EQ(high.patternBase, 0x1F800);
    EXPECT_EQ(high.attributeBase, 0x1FE00);
    EXPECT_EQ(high.colourBase, 0x1FC00);
    EXPECT_FALSE(high.large);
    EXPECT_EQ(describe(high), "SCREEN 8, sprite mode 2, 8x8");
}

TEST(VdpState, SpriteMode1OnTheTms9918AndTheV9938)
{
    // SCREEN 2 as the MSX1 BIOS sets it: attributes at 1B00h, patterns at 3800h.
    const VdpState msx1 = vdpStateOf(registers(0x02, 0xE2, 0x36, 0x07), 16384);
    // 16 KB of VRAM is what makes the state a TMS9918's. Here 0x36 * 0x80 = 0x1B00 keeps its low
    // bits, since sprite mode 1 has a 128-byte attribute table and no 512-byte step.
    ASSERT_TRUE(msx1.usable()) << msx1.refusal;
    EXPECT_EQ(msx1.screen, 2);
    EXPECT_EQ(msx1.attributeBase, 0x1B00);
    EXPECT_EQ(msx1.patternBase, 0x3800);
    // Sprite mode 1 has no colour table, as the colour sits in the attributes. -1 says so, because
    // 0 would be a real address.
    EXPECT_EQ(msx1.colourBase, -1);
    EXPECT_EQ(msx1.endMark(), 208);
    // The TMS9918 has no M4, M5, R#11 or high R#6 bits.
    const VdpState ignored = vdpStateOf(registers(0x06, 0x02, 0xB6, 0x3F, 0x03), 16384);
    // R#0 = 0x06 would be SCREEN 5 on a V9938; without M4 it is SCREEN 2. Likewise 0xB6 loses its
    // top bit and counts as 0x36, and 0x3F counts as 7.
    EXPECT_EQ(ignored.screen, 2);
    EXPECT_EQ(ignored.attributeBase, 0x1B00);
    EXPECT_EQ(ignored.patternBase, 0x3800);
    // SCREEN 1 on a V9938 takes R#11 too.
    const VdpState v9938 = vdpStateOf(registers(0x00, 0x02, 0x36, 0x07, 0x01), 131072);
    // The same R#5 as on the MSX1, moved up by one step of R#11: 0x1B00 + 0x8000 = 0x9B00.
    EXPECT_EQ(v9938.attributeBase, 0x9B00);
}

TEST(VdpState, TablesThatCannotBeAreRefusedWithTheReason)
{
    // 0xEB is the usual 0xEF with bit 2 cleared. In sprite mode 2 that bit separates the attribute
    // table from the colour table 512 bytes below it, so such a state is refused.
    const VdpState sharing = vdpStateOf(registers(0x06, 0x02, 0xEB, 0x0F), 131072);
    EXPECT_FALSE(sharing.usable());
    EXPECT_NE(sharing.refusal.find("R#5 bit 2"), std::string::npos) << sharing.refusal;
    // A 64 KB V9938 with the attribute table in the second 64 KB.
    const VdpState outside = vdpStateOf(registers(0x06, 0x02, 0xEF, 0x0F, 0x02), 65536);
    // R#11 = 2 puts the attributes at 0x10000 + 0x7600 = 0x17600, past the 0x10000 bytes this
    // machine has.
    EXPECT_FALSE(outside.usable());
    EXPECT_NE(outside.refusal.find("outside the 64 KB of VRAM"), std::string::npos) << outside.refusal;
    const VdpState patterns = vdpStateOf(registers(0x06, 0x02, 0xEF, 0x3F, 0x00), 65536);
    EXPECT_NE(patterns.refusal.find("sprite pattern table (1F800h)"), std::string::npos) << patterns.refusal;
    // The last argument is R#8, whose bit 1 switches sprites off. It is reported in a field of its
    // own.
    EXPECT_TRUE(vdpStateOf(registers(0x06, 0x02, 0xEF, 0x0F, 0x00, 0x02), 131072).spritesOff);
}

TEST(VdpState, ReadFromTheMachine)
{
    stand_in::FakeMachine machine;
    machine.registers = registers(0x06, 0x62, 0xD7, 0x1E, 0x01);
    // The machine gives a colour as three digits, red, green and blue from 0 to 7, so "527" has to
    // come back as (5, 2, 7).
    machine.palette[3] = "527";
    stand_in::StandInOpenmsx emulator([&](const std::string& command) { return machine.handle(command); });
    std::unique_ptr<Connection> connection = emulator.connect();
    std::string error;
    const VdpState state = readVdpState(*connection, error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(state.attributeBase, 0xEA00);
    const std::vector<PaletteEntry> palette = readPalette(*connection, error);
    ASSERT_EQ(palette.size(), 16u) << error;
    EXPECT_EQ(palette[3], packPaletteEntry(5, 2, 7));
    // Four bytes from 131070 would end at 131074, two past the 131072 bytes of VRAM. The read is
    // refused as a whole rather than shortened.
    EXPECT_TRUE(readVram(*connection, 131070, 4, error).empty());
    EXPECT_NE(error.find("out of range"), std::string::npos) << error;
}

// ---- The push ----

TEST(LivePush, OnlyChangedRunsAreWrittenAndNearRunsJoin)
{
    std::vector<uint8_t> old(64, 0), now(64, 0);
    now[3] = 1;
    now[6] = 2;    // 2 bytes from the first: joined
    now[40] = 3;   // far: a write of its own
    const std::vector<VramWrite> writes = differences(0x1000, old.data(), now.data(), now.size());
    ASSERT_EQ(writes.size(), 2u);
    // The joined write runs from offset 3 to offset 6 and sends the two unchanged bytes between as
    // they are, which is shorter than a second command.
    EXPECT_EQ(writes[0], (VramWrite{0x1003, {1, 0, 0, 2}}));
    EXPECT_EQ(writes[1], (VramWrite{0x1028, {3}}));
    // Several writes travel as one command, separated by semicolons, so they cost one reply. In
    // decimal 0x1003 is 4099 and 0x1028 is 4136.
    EXPECT_EQ(writesCommand(writes),
              "debug write_block VRAM 4099 [binary format H* 01000002]; debug write VRAM 4136 3");
    EXPECT_TRUE(differences(0, old.data(), old.data(), old.size()).empty());
}

TEST(LivePush, PatternBytesAreTheLeftColumnThenTheRight)
{
    SpritePattern pattern = SpritePattern::blank();
    pattern.setPixel(0, 0, 1);
    pattern.setPixel(15, 15, 1);
    pattern.setPixel(9, 2, 1);
    // The first 16 bytes are columns 0 to 7 and the next 16 columns 8 to 15, the leftmost pixel in
    // the top bit. Pixel (9, 2) is thus in byte 16 + 2, bit 0x80 >> 1 = 0x40.
    const std::array<uint8_t, 32> bytes = patternBytes(pattern);
    EXPECT_EQ(bytes[0], 0x80);
    EXPECT_EQ(bytes[16 + 2], 0x40);
    EXPECT_EQ(bytes[31], 0x01);
    pattern.lineColour[4] = 9;
    pattern.lineOr[4] = true;
    // The last argument is the byte the machine holds now. Bits 7 and 5 are taken from it, as a
    // pattern has no field for them; 0x40 comes from lineOr and the low four bits from lineColour,
    // so the old colour 3 gives way to 9.
    EXPECT_EQ(colourByte(pattern, 4, 0xA3), 0xA0 | 0x40 | 9);  // EC and IC kept
}

// Gives each test a machine whose VRAM is known byte for byte and a connection to it.
// changedAddresses() compares the VRAM with the copy made at the end of SetUp(), so a stray write
// anywhere is caught.
class PushTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        machine.registers = registers(0x06, 0x62, 0xD7, 0x1E, 0x01);  // patterns F000h, attributes EA00h
        for (size_t i = 0; i < machine.vram.size(); ++i)
            machine.vram[i] = uint8_t(i * 7 + 3);  // the game's own bytes everywhere
        // Plane 0 shows pattern 4 (number 16), plane 1 pattern 5, then the end mark.
        const uint8_t attributes[] = {10, 20, 16, 0, 30, 40, 20, 0, 216, 0, 0, 0};
        std::copy(std::begin(attributes), std::end(attributes), machine.vram.begin() + 0xEA00);
        patterns.assign(64, SpritePattern::blank());
        // The pattern table starts out equal to the project's blank patterns, so only what a test
        // edits can differ.
        const std::vector<uint8_t> table = patternTable(patterns);
        std::copy(table.begin(), table.end(), machine.vram.begin() + 0xF000);
        before = machine.vram;
    }
    stand_in::FakeMachine machine;
    stand_in::StandInOpenmsx emulator{[this](const std::string& command) { return machine.handle(command); }};
    std::unique_ptr<Connection> connection = emulator.connect();
    std::vector<SpritePattern> patterns;
    std::vector<uint8_t> before;

    std::vector<int> changedAddresses()
    {
        std::vector<int> changed;
        for (size_t i = 0; i < before.size(); ++i)
            if (before[i] != machine.vram[i])
                changed.push_back(int(i));
        return changed;
    }
};

TEST_F(PushTest, APixelIsOneByteAtTheAddressR6Names)
{
    PushTarget target(*connection);
    // prepare() reads the machine's state and tables, so the registers must be set before it.
    // push() then compares jobs with what was read.
    ASSERT_TRUE(target.prepare()) << target.error();
    // Pixel 9 lies in the right column, 16 bytes on, so the address is 0xF000 + 5 * 32 + 16 + 3 =
    // 0xF0B3 and the value 0x80 >> 1 = 0x40.
    patterns[5].setPixel(9, 3, 1);  // right column, line 3
    PushJob job;
    job.patterns = patterns;
    const PushResult result = target.push(job);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.bytes, 1);
    EXPECT_EQ(result.writes, 1);
    EXPECT_EQ(changedAddresses(), std::vector<int>{0xF000 + 5 * 32 + 16 + 3});
    EXPECT_EQ(machine.vram[size_t(0xF000 + 5 * 32 + 19)], 0x40);
    // The same again writes nothing, not even a command.
    const size_t commands = emulator.commands().size();
    // No command at all is sent, so the target must compare with its own copy of what it last
    // wrote and not read the VRAM again.
    EXPECT_EQ(target.push(job).bytes, 0);
    EXPECT_EQ(emulator.commands().size(), commands);
}

TEST_F(PushTest, ColourLinesGoToThePlanesThatShowTheSpriteGfxOnly)
{
    PushTarget target(*connection);
    ASSERT_TRUE(target.prepare()) << target.error();
    // Both patterns get new colours although the Sprite GFX shows pattern 5 alone. Plane 0, which
    // shows pattern 4, must therefore keep its colour lines.
    for (int y = 0; y < 16; ++y) {
        patterns[4].lineColour[size_t(y)] = 7;
        patterns[5].lineColour[size_t(y)] = 9;
    }
    patterns[5].lineOr[2] = true;
    SpriteGfx gfx{"G", {{0, 0, 5, true}}};  // shows pattern 5 only: plane 1
    PushJob job;
    job.patterns = patterns;
    job.gfx = gfx;
    const PushResult result = target.push(job);
    ASSERT_TRUE(result.ok) << result.error;
    for (const int address : changedAddresses())
        EXPECT_TRUE(address >= 0xE800 + 16 && address < 0xE800 + 32) << std::hex << address;
    for (int y = 0; y < 16; ++y)
        EXPECT_EQ(machine.vram[size_t(0xE800 + 16 + y)], (before[size_t(0xE800 + 16 + y)] & 0xA0) | 9 | (y == 2 ? 0x40 : 0));
    EXPECT_EQ(result.writes, 1);
}

TEST_F(PushTest, OnlyChangedPaletteColoursAreSet)
{
    PushTarget target(*connection);
    ASSERT_TRUE(target.prepare()) << target.error();
    Palette palette{"P", std::vector<PaletteEntry>(16, 0)};
    palette.entries[2] = packPaletteEntry(1, 2, 3);
    PushJob job;
    // A job carries what it is given and nothing else: without patterns it leaves the VRAM alone.
    job.palette = palette;
    const PushResult result = target.push(job);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.colours, 1);
    // The colour number comes first, then red, green and blue as one digit each. The 15 entries
    // that match the machine cause no command.
    EXPECT_EQ(emulator.commands().back(), "setcolor 2 123");
    EXPECT_EQ(machine.palette[2], "123");
    EXPECT_TRUE(changedAddresses().empty());
}

TEST_F(PushTest, AMachineWithoutSpritesIsRefusedAndNothingIsWritten)
{
    // The registers change before the target looks at the machine, so prepare() is where the
    // refusal arises.
    machine.registers = registers(0x00, 0x10);  // SCREEN 0
    PushTarget target(*connection);
    EXPECT_FALSE(target.prepare());
    EXPECT_NE(target.error().find("shows no sprites"), std::string::npos) << target.error();
    PushJob job;
    job.patterns = patterns;
    // A push after a failed prepare() has no table addresses to work with and must fail without
    // touching the VRAM.
    EXPECT_FALSE(target.push(job).ok);
    EXPECT_TRUE(changedAddresses().empty());
}

TEST_F(PushTest, TheLivePusherMergesJobsBesideTheCaller)
{
    // Atomic because the report may be called from the pusher's own thread while the test goes on.
    std::atomic<int> reports{0};
    LivePusher pusher(*connection, [&](const PushResult&) { ++reports; });
    for (int x = 0; x < 16; ++x) {
        patterns[0].setPixel(x, 0, 1);
        PushJob job;
        // Each job holds a full copy of the patterns with all earlier pixels in it, so a newer job
        // can replace a waiting one without losing an edit.
        job.patterns = patterns;
        pusher.submit(std::move(job));
    }
    // Results may be checked only after flush() has waited for the submitted work to be done.
    pusher.flush();
    EXPECT_TRUE(pusher.lastResult().ok) << pusher.lastResult().error;
    // Sixteen pixels in row 0 fill the first byte of both columns, 0xF000 and 16 bytes on.
    EXPECT_EQ(machine.vram[0xF000], 0xFF);
    EXPECT_EQ(machine.vram[0xF000 + 16], 0xFF);
    EXPECT_GE(reports.load(), 1);
    // How many jobs merge depends on timing, so the test sets bounds: at least one report and no
    // more pushes than submitted jobs.
    EXPECT_LE(pusher.pushes(), 16u);
}

TEST_F(PushTest, SwitchingLiveOnWritesNothingAndEachEditOnlyItsPattern)
{
    Link link;
    // adopt() takes the connection over, and the fixture's pointer is empty afterwards; the test
    // talks to the machine through the link from here on.
    ASSERT_EQ(link.adopt(std::move(connection)), "");
    EXPECT_EQ(link.status(), "Connected: openMSX 4242, SCREEN 5, sprite mode 2, 16x16");
    Project project;
    Document document(project);
    document.newProject();
    // The game's pattern 9 differs from the project's: Live leaves it alone.
    machine.vram[size_t(0xF000 + 9 * 32)] = 0x55;
    // A new snapshot, so the byte just planted counts as the machine's own and not as a change.
    before = machine.vram;
    link.live = true;
    // The result says whether there was something to push. Going live takes the project as it
    // stands for the starting point, so nothing is sent before the first edit.
    EXPECT_FALSE(link.editFinished(project, -1));
    link.flush();
    EXPECT_TRUE(changedAddresses().empty());
    document.editPattern("Paint", 7, [](SpritePattern& p) { p.setPixel(1, 1, 1); });
    EXPECT_TRUE(link.editFinished(project, -1));
    EXPECT_FALSE(link.editFinished(project, -1)) << "nothing new";
    link.flush();
    // Pattern 9 still differs between machine and project and is still left alone: edits are found
    // by comparing the project with its earlier state, not with the VRAM.
    EXPECT_EQ(changedAddresses(), std::vector<int>{0xF000 + 7 * 32 + 1});
    link.live = false;
    document.editPattern("Paint", 8, [](SpritePattern& p) { p.setPixel(1, 1, 1); });
    EXPECT_FALSE(link.editFinished(project, -1));
    link.flush();
    // The one change counted is the earlier edit of pattern 7. The edit of pattern 8, made with
    // Live off, never reached the machine.
    EXPECT_EQ(changedAddresses().size(), 1u);
    EXPECT_TRUE(link.poll().empty());
}

TEST_F(PushTest, ALostLinkIsToldOnceByPoll)
{
    Link link;
    ASSERT_EQ(link.adopt(std::move(connection)), "");
    emulator.hangUp();
    std::vector<std::string> said;
    ASSERT_TRUE(eventually([&] {
        // poll() both notices the loss and hands over the message. The messages of each round are
        // kept, so one that was repeated would show in the count below.
        for (const std::string& message : link.poll())
            said.push_back(message);
        return !link.connected();
    }));
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("was lost"), std::string::npos) << said[0];
    EXPECT_TRUE(link.poll().empty());
    EXPECT_EQ(link.status(), "Not connected");
}

// ---- The capture ----

CaptureTables screen5Tables()
{
    // Stands for tables already read from a SCREEN 5 machine with 16x16 sprites. Zeroed attributes
    // do not end the list, as Y 0 is a valid place, so each test has to put the end mark 216
    // itself.
    CaptureTables tables;
    tables.state = vdpStateOf(registers(0x06, 0x62, 0xEF, 0x0F), 131072);
    tables.patterns.assign(patternTableSize, 0);
    tables.attributes.assign(attributeTableSize, 0);
    tables.colours.assign(colourTableSize, 0);
    tables.palette.assign(16, packPaletteEntry(1, 1, 1));
    return tables;
}

void setPlane(CaptureTables& tables, int plane, int y, int x, int number, int colour)
{
    // The arguments are raw attribute bytes: the sprite appears one line below y, and number
    // counts 8x8 units, so 12 means 16x16 pattern 3. The fourth attribute byte stays 0, since
    // sprite mode 2 takes colours from the colour table.
    tables.attributes[size_t(4 * plane)] = uint8_t(y);
    tables.attributes[size_t(4 * plane + 1)] = uint8_t(x);
    tables.attributes[size_t(4 * plane + 2)] = uint8_t(number);
    for (int line = 0; line < 16; ++line)
        tables.colours[size_t(16 * plane + line)] = uint8_t(colour);
}

TEST(SpriteCapture, PlanesBeforeTheEndMarkBecomeLayersAtTheirPlaces)
{
    CaptureTables tables = screen5Tables();
    tables.patterns[size_t(3 * 32)] = 0x80;  // pattern 3, pixel (0, 0)
    setPlane(tables, 0, 49, 100, 12, 5);   // pattern 3 at screen (100, 50)
    setPlane(tables, 1, 59, 90, 12, 5);    // the same with the same colours: shared
    setPlane(tables, 2, 59, 110, 12, 0x46);  // the same with other colours (CC): a copy
    setPlane(tables, 3, 255, 140, 16, 0x85);  // EC: 32 pixels to the left; Y 255: screen line 0
    setPlane(tables, 4, 216, 0, 0, 1);        // the end mark
    setPlane(tables, 5, 10, 10, 0, 1);        // after it: not shown
    const Capture capture = captureFrom(tables);
    ASSERT_TRUE(capture.error.empty()) << capture.error;
    EXPECT_EQ(capture.planes, 4);
    // The corner of the capture is the smallest x and y of the four planes, which stand at (100,
    // 50), (90, 60), (110, 60) and (108, 0). Layers are stored relative to it, so the first
    // becomes (10, 50).
    EXPECT_EQ(capture.screenX, 90);
    EXPECT_EQ(capture.screenY, 0);
    ASSERT_EQ(capture.gfx.layers.size(), 4u);
    EXPECT_EQ(capture.gfx.layers[0], (SpriteLayer{10, 50, 3, true}));
    EXPECT_EQ(capture.gfx.layers[1], (SpriteLayer{0, 60, 3, true}));
    // A pattern holds its own colour lines, so one slot can't serve both colour 5 and 0x46. The
    // third plane gets a copy in another slot, away from those the planes use.
    const SpriteLayer copy = capture.gfx.layers[2];
    EXPECT_EQ(copy.x, 20);
    EXPECT_EQ(copy.y, 60);
    EXPECT_NE(copy.pattern, 3);
    EXPECT_NE(copy.pattern, 4);  // no slot a plane uses
    EXPECT_EQ(capture.gfx.layers[3], (SpriteLayer{140 - 32 - 90, 0, 4, true}));
    ASSERT_EQ(capture.patterns.size(), 64u);
    EXPECT_EQ(capture.patterns[3].pixel(0, 0), 1);
    EXPECT_EQ(capture.patterns[3].lineColour[0], 5);
    EXPECT_FALSE(capture.patterns[3].lineOr[0]);
    const SpritePattern& copied = capture.patterns[size_t(copy.pattern)];
    EXPECT_EQ(copied.pixel(0, 0), 1);
    // 0x46 splits into colour 6 and the CC bit 0x40, which becomes lineOr.
    EXPECT_EQ(copied.lineColour[7], 6);
    EXPECT_TRUE(copied.lineOr[7]);
    // Patterns 3 and 4 and the copy make three; the second plane adds none, since it shares
    // pattern 3.
    EXPECT_EQ(capture.distinctPatterns, 3);
    EXPECT_EQ(capture.note, "4 planes, 3 patterns, SCREEN 5, at screen (90, 0)");
    EXPECT_EQ(capture.palette.entries, tables.palette);
}

TEST(SpriteCapture, EightByEightPlanesAndSpriteMode1)
{
    CaptureTables tables = screen5Tables();
    tables.state = vdpStateOf(registers(0x02, 0x60, 0x36, 0x07), 16384);  // SCREEN 2, 8x8
    // There is no colour table in sprite mode 1 and no palette on the TMS9918, so both are empty
    // and the capture must cope with that.
    tables.colours.clear();
    tables.palette.clear();
    tables.patterns[size_t(9 * 8 + 7)] = 0x01;  // 8x8 pattern 9, pixel (7, 7)
    tables.attributes = std::vector<uint8_t>(attributeTableSize, 0);
    const uint8_t attributes[] = {19, 30, 9, 0x0B, 19, 38, 9, 0x0C, 208};
    std::copy(std::begin(attributes), std::end(attributes), tables.attributes.begin());
    const Capture capture = captureFrom(tables);
    ASSERT_TRUE(capture.error.empty()) << capture.error;
    EXPECT_EQ(capture.kind, (SpriteKind{1, 8, false}));
    ASSERT_EQ(capture.gfx.layers.size(), 2u);
    ASSERT_EQ(capture.patterns.size(), 256u);  // the 8x8 bank, the machine's numbering
    // Other colours, one pattern: the colour is the layer's.
    EXPECT_EQ(capture.patterns[9].pixel(7, 7), 1);
    EXPECT_EQ(capture.patterns[9].lineColour, SpritePattern::blank().lineColour);
    // The planes stand at (30, 20) and (38, 20), hence layers at x 0 and 8. Their colour bytes
    // 0x0B and 0x0C become the layers' colours 11 and 12, so one pattern serves both without a
    // copy.
    EXPECT_EQ(capture.gfx.layers[0], (SpriteLayer{0, 0, 9, true, 11}));
    EXPECT_EQ(capture.gfx.layers[1], (SpriteLayer{8, 0, 9, true, 12}));
    EXPECT_EQ(capture.distinctPatterns, 1);
    EXPECT_EQ(capture.note, "2 planes, 1 pattern, SCREEN 2, sprite mode 1, 8x8 sprites, at screen (30, 20)");
    EXPECT_TRUE(capture.palette.entries.empty());
}

struct MachinePlane {
    int y, x, number, colour;  // attribute bytes; in sprite mode 2 `colour` is every colour line's
};

CaptureTables machineTables(const std::array<uint8_t, 64>& registers, int vramSize,
                            const std::vector<MachinePlane>& planes)
{
    // Builds tables as they would be read from a machine in the given mode, one attribute entry
    // per plane and the end mark after the last. There must be fewer than 32 planes so that the
    // mark has a place.
    CaptureTables tables;
    tables.state = vdpStateOf(registers, vramSize);
    tables.patterns.resize(patternTableSize);
    for (size_t i = 0; i < tables.patterns.size(); ++i)
        tables.patterns[i] = uint8_t(i * 37 + (i >> 3) * 11);  // every pattern a shape of its own
    tables.attributes.assign(attributeTableSize, 0);
    if (tables.state.spriteMode == 2)
        tables.colours.assign(colourTableSize, 0);
    for (size_t p = 0; p < planes.size(); ++p) {
        const MachinePlane& plane = planes[p];
        uint8_t* attribute = tables.attributes.data() + 4 * p;
        attribute[0] = uint8_t(plane.y);
        attribute[1] = uint8_t(plane.x);
        attribute[2] = uint8_t(plane.number);
        attribute[3] = uint8_t(plane.colour);
        if (tables.state.spriteMode == 2)
            for (int line = 0; line < 16; ++line)
                tables.colours[16 * p + size_t(line)] = uint8_t(plane.colour);
    }
    tables.attributes[4 * planes.size()] = uint8_t(tables.state.endMark());
    return tables;
}

// The colour code the machine shows at screen pixel (x, y), -1 where no
// sprite is: the first planes on the line (4 in sprite mode 1, 8 in mode 2)
// in plane order, the front-most with a pixel there and a colour other than 0
// (no CC bits in these tables).
int machineCode(const CaptureTables& tables, int x, int y)
{
    // A second, independent reading of the sprite rules, straight from the raw tables. It shares
    // no code with the capture or the composition, so a mistake in either shows up as a
    // difference.
    const VdpState& state = tables.state;
    const int side = state.large ? 16 : 8;
    int onLine = 0;
    for (int plane = 0; plane < 32; ++plane) {
        const uint8_t* attribute = tables.attributes.data() + 4 * plane;
        if (attribute[0] == state.endMark())
            break;
        int top = (attribute[0] + 1) & 0xFF;
        if (top > 240)
            top -= 256;
        const int row = y - top;
        if (row < 0 || row >= side)
            continue;
        // A plane is counted as soon as it covers the line, before its x, its pixels or its colour
        // are looked at. An invisible plane therefore still uses up one of the places, and the
        // first plane over the limit ends the search.
        if (++onLine > (state.spriteMode == 1 ? 4 : 8))
            break;
        const uint8_t colour = state.spriteMode == 1 ? attribute[3] : tables.colours[size_t(16 * plane + row)];
        // Bit 7 of the colour byte moves the sprite 32 pixels to the left, so it can slide in from
        // the left edge.
        const int column = x - (attribute[1] - ((colour & 0x80) != 0 ? 32 : 0));
        if (column < 0 || column >= side)
            continue;
        // With 16x16 sprites the two low bits of the number are ignored: 6 shows the same pattern
        // as 4.
        const int number = state.large ? attribute[2] & 0xFC : attribute[2];
        // The right half lies 16 bytes after the left. For number 4, column 9 and row 3 that is
        // byte 4 * 8 + 16 + 3 = 51, bit 0x40.
        const uint8_t byte = tables.patterns[size_t(number * 8 + column / 8 * 16 + row)];
        // Colour 0 is transparent here, so the loop goes on to the planes behind it.
        if ((byte & (0x80 >> (column % 8))) != 0 && (colour & 15) != 0)
            return colour & 15;
    }
    return -1;
}

// Each kind of machine, captured into a project of its kind: the exact
// composition of the captured Sprite GFX is the machine's picture, pixel for
// pixel, and the bank keeps the machine's pattern numbers.
TEST(SpriteCapture, EveryKindComposesAsTheMachineShows)
{
    struct Case {
        const char* name;
        std::array<uint8_t, 64> registers;
        int vramSize;
        SpriteKind kind;
        std::vector<MachinePlane> planes;
    };
    const Case cases[] = {
        {"SCREEN 2, 8x8",
         registers(0x02, 0x60, 0x36, 0x07),
         16384,
         {1, 8, false},
         // Five planes on lines 40-47 (the fifth is not shown), a plane of
         // colour 0 in front of another, a shared pattern in two colours, EC.
         {{39, 10, 3, 4}, {39, 14, 3, 9}, {41, 12, 200, 0}, {42, 16, 7, 13}, {44, 20, 8, 2}, {100, 60, 255, 0x8F}}},
        {"SCREEN 1, 16x16",
         registers(0x00, 0x62, 0x36, 0x07),
         16384,
         {1, 16, false},
         {{30, 50, 4, 6}, {36, 58, 6, 10}, {38, 44, 4, 3}, {40, 52, 252, 0}, {34, 60, 8, 15}, {33, 48, 12, 5},
          {255, 90, 16, 0x87}}},
        {"SCREEN 5, 8x8",
         registers(0x06, 0x60, 0xEF, 0x0F),
         131072,
         {2, 8, false},
         {{49, 100, 3, 5}, {51, 103, 3, 6}, {53, 98, 130, 7}, {60, 120, 255, 0x88}, {70, 140, 9, 12}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CaptureTables tables = machineTables(c.registers, c.vramSize, c.planes);
        const Capture capture = captureFrom(tables);
        ASSERT_TRUE(capture.error.empty()) << capture.error;
        EXPECT_EQ(capture.kind, c.kind);
        ASSERT_EQ(capture.gfx.layers.size(), c.planes.size());
        // Machine numbers count 8x8 units, so a 16x16 pattern spans four of them. The division
        // also drops the low bits the machine ignores: 6 / 4 and 4 / 4 are both pattern 1.
        const int chipPatterns = geometryFor(c.kind).chipPatternsPerPattern();
        for (size_t p = 0; p < c.planes.size(); ++p) {
            // In sprite mode 2 a pattern shown before with other colour lines is copied elsewhere.
            bool copied = false;
            for (size_t q = 0; q < p; ++q)
                copied = copied || (c.kind.spriteMode == 2 && c.planes[q].number == c.planes[p].number
                                    && c.planes[q].colour != c.planes[p].colour);
            // Checks both ways: a plane that needs no copy keeps the machine's number, and one
            // that does must have been given another.
            EXPECT_EQ(capture.gfx.layers[p].pattern == c.planes[p].number / chipPatterns, !copied) << "plane " << p;
            if (c.kind.spriteMode == 1) {
                EXPECT_EQ(capture.gfx.layers[p].colour, c.planes[p].colour & 15) << "plane " << p;
            }
        }

        Project project;
        Document document(project);
        document.newProject();
        // The kind is set after newProject(), and the bank is then refilled to the size that goes
        // with it, because both must match the capture for it to be accepted.
        project.spriteKind = c.kind;
        project.patterns.assign(size_t(geometryOf(project).patternsPerBank()), SpritePattern::blank());
        ASSERT_EQ(addCapture(document, capture), "");
        ComposedGfx composed;
        // The exact mode applies the limit of sprites per line too, so planes the machine drops
        // there have to be missing here as well.
        compose(CompositionMode::Exact, project.spritesGFX.back(), project.patterns, composed, geometryOf(project));
        int shown = 0, differ = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                // Layers are relative to the corner of the capture, so the corner is added back to
                // find the same pixel on the machine's screen.
                const int machine = machineCode(tables, x + capture.screenX, y + capture.screenY);
                shown += machine >= 0;
                differ += composedCode(composed, x, y) != machine;
            }
        // Guards against an empty success: two blank pictures would agree on each pixel.
        EXPECT_GT(shown, 100);
        EXPECT_EQ(differ, 0);
    }
}

TEST(SpriteCapture, NothingToCaptureIsSaid)
{
    CaptureTables tables = screen5Tables();
    // With the end mark in plane 0 nothing is shown, and an empty capture is reported as an error.
    tables.attributes[0] = 216;
    EXPECT_NE(captureFrom(tables).error.find("No sprite planes are shown"), std::string::npos);
    tables.state = vdpStateOf(registers(0x00, 0x10), 131072);
    EXPECT_NE(captureFrom(tables).error.find("shows no sprites"), std::string::npos);
}

TEST(SpriteCapture, AddedToTheOpenProjectAsOneStep)
{
    CaptureTables tables = screen5Tables();
    tables.patterns[size_t(2 * 32)] = 0xFF;
    // Number 8 is 16x16 pattern 2. Its slot is already drawn on in the project, which forces the
    // pattern to move.
    setPlane(tables, 0, 9, 10, 8, 3);   // pattern 2
    setPlane(tables, 1, 216, 0, 0, 0);
    const Capture capture = captureFrom(tables);
    ASSERT_TRUE(capture.error.empty()) << capture.error;

    Project project;
    Document document(project);
    document.newProject();
    // Slot 2 is taken: the captured pattern goes to the first free slot.
    document.editPattern("Paint", 2, [](SpritePattern& p) { p.setPixel(5, 5, 1); });
    // "Mine" shows pattern 0. That slot is blank but in use, so it is not free for the capture
    // either.
    document.editGfxList("Add", 0, [](std::vector<SpriteGfx>& list) { list.push_back({"Mine", {{0, 0, 0, true}}}); });
    const size_t palettes = project.palettes.size();
    ASSERT_EQ(addCapture(document, capture), "");
    EXPECT_EQ(document.undoName(), "Capture Sprites");
    ASSERT_EQ(project.spritesGFX.size(), 2u);
    const SpriteLayer layer = project.spritesGFX[1].layers.at(0);
    EXPECT_EQ(layer.pattern, 1);  // 0 is shown by "Mine", 2 is drawn on
    EXPECT_EQ(project.patterns[1].pixel(0, 0), 1);
    EXPECT_EQ(project.patterns[1].lineColour[0], 3);
    // The captured palette is added beside the project's own, not put in place of one.
    EXPECT_EQ(project.palettes.size(), palettes + 1);
    // A single undo takes back the Sprite GFX, the pattern and the palette together, and "Add" is
    // again the step on top.
    ASSERT_TRUE(document.undo());
    EXPECT_EQ(project.spritesGFX.size(), 1u);
    EXPECT_EQ(project.palettes.size(), palettes);
    EXPECT_EQ(project.patterns[1], SpritePattern::blank());
    EXPECT_EQ(document.undoName(), "Add");
}

// A capture goes into a project of the machine's sprite mode and size only
// (magnified or not): into another it is refused, naming both kinds, the
// project untouched.
TEST(SpriteCapture, AddedIntoAProjectOfItsOwnKindOnly)
{
    const Capture mode1 = captureFrom(machineTables(registers(0x02, 0x60, 0x36, 0x07), 16384, {{39, 10, 3, 4}}));
    // 0x61 is 0x60 with the magnification bit set; the two captures are alike in everything else.
    const Capture magnified = captureFrom(machineTables(registers(0x02, 0x61, 0x36, 0x07), 16384, {{39, 10, 3, 4}}));
    ASSERT_TRUE(mode1.error.empty() && magnified.error.empty()) << mode1.error << magnified.error;
    struct Case {
        const Capture* capture;
        SpriteKind project;
        const char* refusal;  // "" when added
    };
    // Each text is searched for inside the message, so it may be a part of it. An empty one marks
    // a case that must be accepted.
    const Case cases[] = {
        {&mode1, {1, 8, false}, ""},
        {&magnified, {1, 8, true}, ""},
        {&mode1, {2, 16, false},
         "Can't add the capture: it holds 8x8 sprites of sprite mode 1, and the project is set to 16x16 sprites of "
         "sprite mode 2"},
        {&mode1, {2, 8, false}, "and the project is set to 8x8 sprites of sprite mode 2"},
        {&mode1, {1, 16, false}, "and the project is set to 16x16 sprites of sprite mode 1"},
        {&magnified, {2, 16, true},
         "it holds 8x8 sprites of sprite mode 1, magnified, and the project is set to 16x16 sprites of sprite mode 2, "
         "magnified"},
        // Magnification only changes how large the screen shows the patterns.
        {&mode1, {1, 8, true}, ""},
        {&magnified, {1, 8, false}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        Project project;
        Document document(project);
        document.newProject();
        project.spriteKind = c.project;
        project.patterns.assign(size_t(geometryOf(project).patternsPerBank()), SpritePattern::blank());
        // This edit goes through the document to leave a known step, "Add", on the undo list. A
        // refused capture must not put anything above it.
        document.editGfxList("Add", 0, [](std::vector<SpriteGfx>& list) { list.push_back({"Mine", {{0, 0, 0, true}}}); });
        // Copies taken before the capture: a refusal must leave the project equal to them, and so
        // must the undo after an accepted one.
        const std::vector<SpritePattern> bank = project.patterns;
        const std::vector<SpriteGfx> gfx = project.spritesGFX;
        const std::string said = addCapture(document, *c.capture);
        if (*c.refusal != '\0') {
            EXPECT_NE(said.find(c.refusal), std::string::npos) << said;
            EXPECT_EQ(project.spritesGFX, gfx);
            EXPECT_EQ(project.patterns, bank);
            EXPECT_EQ(document.undoName(), "Add");
            continue;
        }
        ASSERT_EQ(said, "");
        EXPECT_EQ(document.undoName(), "Capture Sprites");
        ASSERT_EQ(project.spritesGFX.size(), 2u);
        // A single plane is its own corner, so its layer sits at (0, 0). Slot 3 is free in this
        // project, so the pattern keeps the machine's number, and 4 is the plane's colour.
        EXPECT_EQ(project.spritesGFX[1].layers, (std::vector<SpriteLayer>{{0, 0, 3, true, 4}}));
        EXPECT_EQ(project.patterns[3], c.capture->patterns[3]);
        ASSERT_TRUE(document.undo());
        EXPECT_EQ(project.spritesGFX, gfx);
        EXPECT_EQ(project.patterns, bank);
        EXPECT_EQ(document.undoName(), "Add");
    }
}

// What the project cannot hold as it is captured is refused, the project untouched.
TEST(SpriteCapture, RefusedWhereTheProjectCannotHoldIt)
{
    CaptureTables tables = screen5Tables();
    tables.patterns[size_t(2 * 32)] = 0xFF;
    setPlane(tables, 0, 9, 10, 8, 3);
    setPlane(tables, 1, 216, 0, 0, 0);
    const Capture shown = captureFrom(tables);
    ASSERT_TRUE(shown.error.empty()) << shown.error;
    // Made by hand, since captureFrom() reports an error when no plane is shown and does not
    // deliver a capture without layers.
    Capture empty = shown;
    empty.gfx.layers.clear();
    struct Case {
        SpriteKind kind;
        const Capture* capture;
        const char* reason;
    };
    // The first case has the right kind, so the missing layers are what it is refused for; the
    // other two differ from the capture in size alone and in sprite mode alone.
    const Case cases[] = {
        {{2, 16, false}, &empty, "it has no layers"},
        {{2, 8, false}, &shown, "the project is set to 8x8 sprites of sprite mode 2"},
        {{1, 16, false}, &shown, "the project is set to 16x16 sprites of sprite mode 1"},
    };
    for (const Case& c : cases) {
        Project project;
        Document document(project);
        document.newProject();
        project.spriteKind = c.kind;
        const size_t gfx = project.spritesGFX.size();
        // The bank keeps the size newProject() gave it, as each case is refused and nothing is
        // stored in it.
        const std::vector<SpritePattern> bank = project.patterns;
        EXPECT_NE(addCapture(document, *c.capture).find(c.reason), std::string::npos) << c.reason;
        EXPECT_EQ(project.spritesGFX.size(), gfx);
        EXPECT_EQ(project.patterns, bank);
    }
}

}  // namespace

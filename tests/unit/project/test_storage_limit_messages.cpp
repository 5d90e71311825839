// The messages for a file one byte over the size limit, a socket given as
// the project and a project that holds more Sprite GFX than Korvane keeps
// say what they are, in numbers a person can check.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "project/project_storage.h"
#include "project/storage_result.h"
#include "project/text_file.h"
#include "unit/msx/png_bytes.h"
#include "unit/cli/test_cli_runner.h"
#include "unit/project/test_project_file_support.h"

using namespace storage_test;

TEST(StorageLimitMessages, OneByteOverTheLimitSaysHowMuchOver)
{
    TempDir dir;
    writeBytes(dir / "p.vedrak", "{}");
    // resize_file lengthens the file without writing 16 MB of content. The text of the message
    // shows that the size is reported, not the filler after the braces.
    fs::resize_file(dir / "p.vedrak", text_file::maxFileSize + 1);
    Project project;
    EXPECT_EQ(storage::message(storage::load(project, dir / "p.vedrak")),
              "Can't open file: " + (dir / "p.vedrak") + "\nIt is 16,777,217 bytes, one more than the 16 MB Korvane reads.");
    // A size at the limit gets no "more than" part; that begins one byte above it.
    EXPECT_EQ(storage::sizeText(text_file::maxFileSize), "16,777,216 bytes") << "the limit itself is not over";
    EXPECT_EQ(storage::sizeText(1), "1 byte");
    EXPECT_EQ(storage::sizeText(980), "980 bytes");
    // The excess is 20,000,000 - 16,777,216 = 3,222,784.
    EXPECT_EQ(storage::sizeText(20000000), "20,000,000 bytes, 3,222,784 more than the 16 MB");
}

TEST(StorageLimitMessages, ASocketGivenAsTheProjectIsNamed)
{
    TempDir dir;
    const std::string path = dir / "p.vedrak";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is a short array of fixed size. The length must be strictly smaller so that a zero
    // byte, already there from `address{}`, still ends the path.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::copy(path.begin(), path.end(), address.sun_path);
    // bind() is what creates the socket in the file system, and it stays there after close(), so
    // the path can be tried twice below.
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    Project project;
    EXPECT_EQ(storage::message(storage::load(project, path)),
              "Can't open file: " + path + "\nIt is a socket, not a regular file.");
    // The same fault through the command line: one line, in lower case, with the path inside it
    // and exit status 1.
    const CliRun run = runCli("export " + quote(path) + " " + quote(dir / "out"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "korvane-cli: can't open file " + path + ": it is a socket, not a regular file\n");
}

TEST(StorageLimitMessages, AProjectOverTheSpriteGfxLimitSaysHowManyItHolds)
{
    TempDir dir;
    nlohmann::json document = nlohmann::json::parse(dataBytes("edited_project.vedrak"));
    nlohmann::json& list = document["spritesGFX"];
    ASSERT_TRUE(list.is_array() && !list.empty());
    // A copy rather than a reference, because push_back can move the elements of the list while it
    // grows.
    const nlohmann::json first = list[0];
    // `list` refers into `document`, so the entries added here are part of the text dumped below.
    while (list.size() < 120)
        list.push_back(first);
    writeBytes(dir / "p.vedrak", document.dump());
    // A small but valid image, 2 x 2 opaque white pixels in RGBA, so that the image itself gives
    // no reason to fail.
    png_bytes::Image image;
    image.width = 2;
    image.height = 2;
    image.colourType = 6;
    image.pixels.assign(4, {255, 255, 255, 255});
    writeBytes(dir / "one.png", png_bytes::encode(image));
    const std::string before = readBytes(dir / "p.vedrak");
    const CliRun run = runCli("import " + quote(dir / "p.vedrak") + " " + quote(dir / "one.png"));
    EXPECT_EQ(run.status, 1);
    // The count named is the 120 the file really holds, not the limit or the number after the
    // import.
    EXPECT_NE(run.err.find("the project holds 120 Sprite GFX, more than the 100 Korvane keeps"), std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("to add to"), std::string::npos) << run.err;
    // The failed import must not have rewritten the project, not even to shorten its list.
    EXPECT_EQ(readBytes(dir / "p.vedrak"), before);
}

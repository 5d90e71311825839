// The text of openMSX's control protocol, without any connection: the
// commands Korvane sends and the replies it reads.
//
// A controller writes `<openmsx-control>` once, then one
// `<command>TCL</command>` per command, the Tcl text escaped as XML.
// openMSX answers `<openmsx-output>` once, then for each command, in order,
// `<reply result="ok">TEXT</reply>` or `<reply result="nok">MESSAGE</reply>`;
// `<log level="...">` and `<update ...>` elements may come between replies.
// What openMSX 18 on Debian really does (checked): the same protocol on
// standard input and output (`-control stdio`) and on the local socket of a
// running openMSX; the Unix socket asks for no authentication (its folder,
// which only its user may enter, is the protection).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace openmsx_link {

inline constexpr std::string_view controlOpening = "<openmsx-control>\n";

// `<command>TEXT</command>\n` with TEXT escaped for XML.
std::string commandElement(std::string_view tcl);

// Escapes &, <, >, " and ' as XML entities.
std::string xmlEscape(std::string_view text);
// Decodes the five named entities and numeric ones (&#10; &#x0a;); an
// unknown entity is kept as it is.
std::string xmlUnescape(std::string_view text);

struct Element {
    enum class Kind { Reply, Log, Update, Other };
    Kind kind = Kind::Other;
    bool ok = false;        // a reply with result="ok"
    std::string level;      // a log's level
    std::string text;       // the decoded content
};

// Splits the bytes openMSX sends into its elements as they arrive.
class OutputParser {
public:
    // Takes more bytes; complete elements are kept for next().
    void feed(std::string_view bytes);
    std::optional<Element> next();
    // Bytes that are not the protocol (say a message a shell printed): the
    // stream is then not openMSX's.
    bool broken() const { return bad; }

private:
    void parse();
    std::string buffer;
    size_t position = 0;
    std::vector<Element> ready;
    size_t readyNext = 0;
    bool bad = false;
};

// Tcl quoting of a word inside braces is not safe for every text; a Tcl
// string given as hex bytes is: `[binary format H* HEX]`.
std::string hexText(const uint8_t* data, size_t size);
// The bytes of a hex string (two digits a byte); nothing when it is not one.
std::optional<std::vector<uint8_t>> hexBytes(std::string_view hex);

// The Tcl commands of the VRAM debuggable, reading and writing as hex.
std::string readVramCommand(int address, int size);
std::string writeVramCommand(int address, const uint8_t* data, size_t size);

}  // namespace openmsx_link

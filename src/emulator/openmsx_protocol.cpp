/*
 * Builds the command text sent to openMSX and cuts the bytes it sends back into elements. Received
 * bytes pile up in a buffer; each feed() runs parse(), which queues the elements that are complete
 * and leaves `position` at the first unfinished one, and next() hands the queue out in order. Text
 * is escaped on the way out and unescaped after an element has been cut out. VRAM contents travel
 * as hex digits in both directions.
 */
#include "emulator/openmsx_protocol.h"

#include <cstdio>

namespace openmsx_link {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// The match must start the tag or follow white space, so asking for `level` does not hit the end
// of a longer attribute name. A missing or unclosed value gives an empty string.
std::string attribute(std::string_view tag, std::string_view name)
{
    const std::string key = std::string(name) + "=\"";
    size_t at = tag.find(key);
    if (at == std::string_view::npos || (at > 0 && !isSpace(tag[at - 1])))
        return {};
    at += key.size();
    const size_t end = tag.find('"', at);
    if (end == std::string_view::npos)
        return {};
    return xmlUnescape(tag.substr(at, end - at));
}

// The lead byte tells the length and each following byte carries six bits: 0xE9 becomes C3 A9.
void appendUtf8(std::string& out, uint32_t code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string xmlEscape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string xmlUnescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        const size_t end = text.find(';', i);
        // A semicolon more than 12 characters away is taken to belong to later text, so this `&`
        // is copied as a plain character.
        if (end == std::string_view::npos || end - i > 12) {
            out += text[i];
            continue;
        }
        const std::string_view name = text.substr(i + 1, end - i - 1);
        bool known = true;
        if (name == "amp")
            out += '&';
        else if (name == "lt")
            out += '<';
        else if (name == "gt")
            out += '>';
        else if (name == "quot")
            out += '"';
        else if (name == "apos")
            out += '\'';
        else if (name.size() >= 2 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            uint32_t code = 0;
            const std::string_view digits = name.substr(hex ? 2 : 1);
            // `&#;` and `&#x;` carry no digits and count as unknown.
            known = !digits.empty();
            for (const char c : digits) {
                const int d = hex ? hexDigit(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
                // Testing before the multiplication keeps `code` from wrapping round in 32 bits,
                // however many digits come.
                if (d < 0 || code > 0x10FFFF) {
                    known = false;
                    break;
                }
                code = code * (hex ? 16 : 10) + uint32_t(d);
            }
            if (known)
                appendUtf8(out, code);
        } else {
            known = false;
        }
        // A known entity moves `i` to its semicolon. For an unknown one just the `&` is written
        // and the loop copies the rest. Decoded text is not scanned again, so `&amp;lt;` gives
        // `&lt;`.
        if (known)
            i = end;
        else
            out += '&';
    }
    return out;
}

std::string commandElement(std::string_view tcl) { return "<command>" + xmlEscape(tcl) + "</command>\n"; }

void OutputParser::feed(std::string_view bytes)
{
    buffer.append(bytes);
    parse();
    // Parsed bytes are dropped only once they outnumber the rest, so the bytes moved stay fewer
    // than those dropped and long streams don't cost a shift on each feed.
    if (position > 4096 && position * 2 > buffer.size()) {
        buffer.erase(0, position);
        position = 0;
    }
}

std::optional<Element> OutputParser::next()
{
    // The queue is emptied once the last element has been handed out; until then `readyNext` moves
    // instead of the elements.
    if (readyNext >= ready.size()) {
        ready.clear();
        readyNext = 0;
        return std::nullopt;
    }
    return std::move(ready[readyNext++]);
}

void OutputParser::parse()
{
    // A return for lack of bytes leaves `position` on the unfinished element, which the next
    // feed() parses again from its `<`. Once `bad` is set, nothing more is parsed.
    while (!bad) {
        while (position < buffer.size() && isSpace(buffer[position]))
            ++position;
        if (position >= buffer.size())
            return;
        if (buffer[position] != '<') {
            bad = true;
            return;
        }
        const size_t close = buffer.find('>', position);
        if (close == std::string::npos)
            return;
        const std::string_view tag(buffer.data() + position + 1, close - position - 1);
        if (tag.empty()) {
            bad = true;
            return;
        }
        // The outer element is skipped at both ends, so its children are read as a flat sequence.
        if (tag[0] == '?' || tag[0] == '!' || tag == "openmsx-output" || tag == "/openmsx-output") {
            position = close + 1;
            continue;
        }
        if (tag[0] == '/') {
            bad = true;
            return;
        }
        size_t nameEnd = 0;
        while (nameEnd < tag.size() && !isSpace(tag[nameEnd]) && tag[nameEnd] != '/')
            ++nameEnd;
        const std::string name(tag.substr(0, nameEnd));
        Element element;
        element.kind = name == "reply"    ? Element::Kind::Reply
                       : name == "log"    ? Element::Kind::Log
                       : name == "update" ? Element::Kind::Update
                                          : Element::Kind::Other;
        element.ok = attribute(tag, "result") == "ok";
        element.level = attribute(tag, "level");
        // An element closed in its own tag has no content, so `text` stays empty.
        if (tag.back() == '/') {
            position = close + 1;
            ready.push_back(std::move(element));
            continue;
        }
        // The ending is sought in the raw bytes and the content decoded afterwards, so an escaped
        // `&lt;/reply&gt;` inside a reply does not end it.
        const std::string ending = "</" + name + ">";
        const size_t end = buffer.find(ending, close + 1);
        if (end == std::string::npos)
            return;
        element.text = xmlUnescape(std::string_view(buffer).substr(close + 1, end - close - 1));
        position = end + ending.size();
        ready.push_back(std::move(element));
    }
}

std::string hexText(const uint8_t* data, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string out(size * 2, '0');
    for (size_t i = 0; i < size; ++i) {
        // High digit first: 0x3F gives `3f`.
        out[2 * i] = digits[data[i] >> 4];
        out[2 * i + 1] = digits[data[i] & 15];
    }
    return out;
}

std::optional<std::vector<uint8_t>> hexBytes(std::string_view hex)
{
    // An empty string is valid and gives an empty vector, not nullopt. Digits of either case are
    // accepted.
    if (hex.size() % 2 != 0)
        return std::nullopt;
    std::vector<uint8_t> bytes(hex.size() / 2);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const int high = hexDigit(hex[2 * i]), low = hexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes[i] = uint8_t(high * 16 + low);
    }
    return bytes;
}

std::string readVramCommand(int address, int size)
{
    // `binary scan` itself returns the number of conversions, so `set h` follows to make the hex
    // string the result.
    return "binary scan [debug read_block VRAM " + std::to_string(address) + " " + std::to_string(size)
           + "] H* h; set h";
}

std::string writeVramCommand(int address, const uint8_t* data, size_t size)
{
    if (size == 1)
        return "debug write VRAM " + std::to_string(address) + " " + std::to_string(data[0]);
    // Two bytes 0x00 and 0xFF are sent as `[binary format H* 00ff]`.
    return "debug write_block VRAM " + std::to_string(address) + " [binary format H* " + hexText(data, size) + "]";
}

}  // namespace openmsx_link

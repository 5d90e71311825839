// Project files and the pattern-only and GFX-only files.
//
// Reading takes any well-formed JSON with the right top-level kind and brings
// every value into the ranges the editors work with; the document keeps the
// text as it was read, so the backup written at every load holds the file's
// own values. Writing goes through json_writer and file_replace.

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <set>

#include "project/file_replace.h"
#include "project/json_fast_reader.h"
#include "project/json_in_place.h"
#include "project/json_raw_number.h"
#include "project/json_writer.h"
#include "project/mirror_values.h"
#include "project/project_storage.h"
#include "project/text_file.h"

#include <sys/stat.h>

using nlohmann::json;

namespace {

// Deeper texts are refused before parsing: the value tree and the writer
// recurse once per level. Project data nest five levels deep.
constexpr int maxNesting = 256;

struct TextScan {
    bool nestingWithinLimit = true;
    bool hasNonAscii = false;
};

// One pass over the text: how deep its arrays and objects nest (strings
// skipped) and whether it holds any byte above 127.
TextScan scanText(const std::string& text, int limit)
{
    enum : uint8_t { Plain, Quote, Backslash, Open, Close, High };
    static constexpr auto kinds = [] {
        std::array<uint8_t, 256> table{};
        table['"'] = Quote;
        table['\\'] = Backslash;
        table['['] = table['{'] = Open;
        table[']'] = table['}'] = Close;
        for (size_t c = 0x80; c < 256; ++c)
            table[c] = High;
        return table;
    }();
    TextScan scan;
    int depth = 0;
    bool inString = false;
    const size_t size = text.size();
    for (size_t i = 0; i < size; ++i) {
        const uint8_t kind = kinds[static_cast<unsigned char>(text[i])];
        if (kind == Plain)
            continue;
        if (kind == High) {
            scan.hasNonAscii = true;
        } else if (inString) {
            if (kind == Backslash)
                ++i;
            else if (kind == Quote)
                inString = false;
        } else if (kind == Quote) {
            inString = true;
        } else if (kind == Open) {
            if (++depth > limit) {
                scan.nestingWithinLimit = false;
                return scan;
            }
        } else if (kind == Close) {
            --depth;
        }
    }
    return scan;
}

// Length of the well-formed UTF-8 sequence at `i`, 0 when there is none.
size_t utf8SequenceLength(const std::string& text, size_t i)
{
    const auto byte = [&](size_t at) { return at < text.size() ? static_cast<unsigned char>(text[at]) : 0u; };
    const auto continuation = [&](size_t at, unsigned lo = 0x80, unsigned hi = 0xBF) {
        const unsigned b = byte(at);
        return b >= lo && b <= hi;
    };
    const unsigned lead = byte(i);
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(i + 1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned lo = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        const unsigned hi = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
        return continuation(i + 1, lo, hi) && continuation(i + 2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned lo = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned hi = lead == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
        return continuation(i + 1, lo, hi) && continuation(i + 2) && continuation(i + 3) ? 4 : 0;
    }
    return 0;
}

// A name typed in an editor with another encoding holds bytes that are not
// UTF-8, which the JSON reader refuses. Each such byte becomes U+FFFD, so the
// file opens and the name shows where it went wrong.
void replaceInvalidUtf8(std::string& text)
{
    size_t i = 0;
    while (i < text.size() && utf8SequenceLength(text, i) != 0)
        i += utf8SequenceLength(text, i);
    if (i == text.size())
        return;
    std::string repaired(text, 0, i);
    repaired.reserve(text.size() + 16);
    while (i < text.size()) {
        const size_t length = utf8SequenceLength(text, i);
        if (length == 0) {
            repaired.append("\xEF\xBF\xBD");
            ++i;
        } else {
            repaired.append(text, i, length);
            i += length;
        }
    }
    text.swap(repaired);
}

// What the JSON reader found wrong with `text`, short enough for a message.
std::string parseFinding(const std::string& text)
{
    try {
        const json unused = json::parse(text);
    } catch (const json::parse_error& error) {
        std::string what = error.what();
        const size_t dash = what.find(" - ");
        if (dash != std::string::npos)
            what.erase(0, dash + 3);
        if (what.size() > 100)
            what = what.substr(0, 97) + "...";
        return what;
    } catch (const std::exception&) {
    }
    return {};
}

// The library's value builder, but numbers the writer would not give back
// as the same text are kept as their text (json_raw_number.h): a negative
// zero, and fractions, exponents and integers too large for 64 bits unless
// they are in the writer's own form (six decimals).
class NumberKeepingParser : public nlohmann::detail::json_sax_dom_parser<json> {
public:
    explicit NumberKeepingParser(json& root) : json_sax_dom_parser(root, /*allow_exceptions=*/false) {}

    bool number_integer(json::number_integer_t value)
    {
        if (value != 0)
            return json_sax_dom_parser::number_integer(value);
        json::binary_t text = json_raw_number::binaryOf("-0");  // only "-0" gives a signed zero
        return binary(text);
    }

    bool number_float(json::number_float_t value, const json::string_t& text)
    {
        if (json_writer::writesFloatAs(value, text))
            return json_sax_dom_parser::number_float(value, text);
        json::binary_t kept = json_raw_number::binaryOf(text);
        return binary(kept);
    }

    // A key given twice in one object keeps its last value; the first such
    // key is noted.
    bool start_object(std::size_t size)
    {
        keysOfOpenObjects.emplace_back();
        return json_sax_dom_parser::start_object(size);
    }
    bool end_object()
    {
        keysOfOpenObjects.pop_back();
        return json_sax_dom_parser::end_object();
    }
    bool key(json::string_t& name)
    {
        if (!keysOfOpenObjects.back().insert(name).second && firstKeyTwice.empty())
            firstKeyTwice = name;
        return json_sax_dom_parser::key(name);
    }

    std::string firstKeyTwice;

private:
    std::vector<std::set<std::string>> keysOfOpenObjects;
};

// The value held by the file at `path`, or nothing with `result` saying why
// the file cannot be read or is not well-formed JSON.
std::optional<json> readValue(const std::string& path, storage::Result& result, std::string* keyTwice = nullptr)
{
    std::string text;
    result = text_file::readJoinedLines(path, text);
    if (!result.ok())
        return std::nullopt;
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        result = storage::failure(storage::Action::Open, storage::Fault::Empty, path);
        return std::nullopt;
    }
    if (const size_t nul = text.find('\0'); nul != std::string::npos) {
        // Never part of JSON, and where a reader stops short of the rest.
        result = storage::failure(storage::Action::Open, storage::Fault::NotJson, path,
                                  "a NUL byte at byte " + std::to_string(nul + 1) + " of its lines");
        return std::nullopt;
    }
    const TextScan scan = scanText(text, maxNesting);
    if (!scan.nestingWithinLimit) {
        result = storage::failure(storage::Action::Open, storage::Fault::TooDeep, path);
        return std::nullopt;
    }
    if (scan.hasNonAscii)
        replaceInvalidUtf8(text);
    try {
        // Most of a load's time is the library's parser; the project's own
        // kind of text has a quicker way in.
        if (std::optional<json> quick = json_fast_reader::read(text, maxNesting))
            return quick;
        json value;
        NumberKeepingParser parser(value);
        if (!json::sax_parse(text, &parser) || parser.is_errored()) {
            result = storage::failure(storage::Action::Open, storage::Fault::NotJson, path, parseFinding(text));
            return std::nullopt;
        }
        if (keyTwice)
            *keyTwice = parser.firstKeyTwice;
        return value;
    } catch (const std::exception&) {  // out of memory
        result = storage::systemFailure(storage::Action::Open, path, ENOMEM);
        return std::nullopt;
    }
}

// Empties `value`'s arrays and objects from the innermost out. The JSON
// library's destructor first moves every element of a container onto a stack
// of its own (so that deep values cannot exhaust the call stack); emptied
// containers free the same values for a fraction of that. Deeper levels than
// a file may hold are left to the destructor.
void emptyInnermostFirst(json& value, int depth = 0)
{
    if (depth > maxNesting)
        return;
    if (value.is_array()) {
        auto& elements = value.get_ref<json::array_t&>();
        for (json& element : elements)
            if (element.is_structured())
                emptyInnermostFirst(element, depth + 1);
        elements.clear();
    } else if (value.is_object()) {
        auto& members = value.get_ref<json::object_t&>();
        for (auto& member : members)
            if (member.second.is_structured())
                emptyInnermostFirst(member.second, depth + 1);
        members.clear();
    }
}

// A list whose every element is [name, ...] is a Sprite GFX file; one whose
// every element starts with a list (the pixels) is a pattern-only file.
bool everyElementStartsWith(const json& list, bool (json::*kind)() const noexcept)
{
    if (!list.is_array() || list.empty())
        return false;
    for (const json& element : list)
        if (!element.is_array() || element.empty() || !(element[0].*kind)())
            return false;
    return true;
}

bool looksLikeGfx(const json& list) { return everyElementStartsWith(list, &json::is_string); }
bool looksLikePatterns(const json& list) { return everyElementStartsWith(list, &json::is_array); }

std::string kindOf(const json& value)
{
    if (value.is_object())
        return "a Korvane project (.vedrak)";
    if (value.is_array()) {
        if (value.empty())
            return "an empty list";
        if (looksLikeGfx(value))
            return "a Sprite GFX file (.sprgfx)";
        if (looksLikePatterns(value))
            return "a pattern-only file (.sprpat)";
        return "a JSON list";
    }
    if (value.is_string())
        return "a JSON string";
    if (value.is_number())
        return "a JSON number";
    if (value.is_boolean())
        return "a JSON true or false";
    return "a JSON null";
}

const char* valueKindName(const json& value)
{
    if (value.is_object())
        return "an object";
    if (value.is_string())
        return "a text";
    if (value.is_number() || json_raw_number::text(value))
        return "a number";
    if (value.is_boolean())
        return "true or false";
    return "null";
}

// Why an object is not a project, or nothing: a project has the lists every
// project file is written with (one of them is enough), and the lists it
// has are lists. A file that is not one is never written over.
std::string notAProject(const json& object)
{
    bool anyList = false;
    for (const char* key : {"palettes", "sprites", "spritesGFX", "animations"}) {
        const auto it = object.find(key);
        if (it == object.end())
            continue;
        if (!it->is_array())
            return "'" + std::string(key) + "' is " + valueKindName(*it) + ", not a list";
        anyList = anyList || std::strcmp(key, "animations") != 0;
    }
    if (!anyList)
        return "it has none of the lists 'palettes', 'sprites' and 'spritesGFX'";
    return {};
}

// The value of a project file, or nothing with `result` saying why.
// `keyTwice`: the first key the file gives twice in one object, or empty.
std::optional<json> readProjectValue(const std::string& path, storage::Result& result, std::string& keyTwice)
{
    std::optional<json> value = readValue(path, result, &keyTwice);
    if (value && !value->is_object()) {
        result = storage::failure(storage::Action::Open, storage::Fault::WrongKind, path,
                                  kindOf(*value) + ", not a Korvane project");
        value.reset();
    } else if (value) {
        if (const std::string why = notAProject(*value); !why.empty()) {
            result = storage::failure(storage::Action::Open, storage::Fault::WrongKind, path,
                                      "not a Korvane project: " + why);
            value.reset();
        }
    }
    return value;
}

// The list of a partial file of `kind`, or nothing with `result` saying why.
// A list that is plainly the other kind of partial file is refused.
// `keyTwice`: the first key the file gives twice in one object, or empty.
std::optional<json> readPartValue(const std::string& path, PartKind kind, storage::Result& result, std::string& keyTwice)
{
    std::optional<json> value = readValue(path, result, &keyTwice);
    if (!value)
        return value;
    const bool patterns = kind == PartKind::Patterns;
    if (!value->is_array() || (patterns ? looksLikeGfx(*value) : looksLikePatterns(*value))) {
        result = storage::failure(storage::Action::Open, storage::Fault::WrongKind, path,
                                  kindOf(*value) + (patterns ? ", not a pattern-only file" : ", not a Sprite GFX file"));
        value.reset();
    }
    return value;
}

// The project document, made an empty object first when it is missing or
// (only code can make it so) not an object.
json& documentObject(std::unique_ptr<json>& document)
{
    if (!document || !document->is_object())
        document = std::make_unique<json>(json::object());
    return *document;
}

const json& nullValue()
{
    static const json null;
    return null;
}

// Element `index` of `array`; null when `array` is no array or is too short.
const json& element(const json& array, size_t index)
{
    if (!array.is_array() || index >= array.size())
        return nullValue();
    return array[index];
}

// The value under `key` of `document`; null when there is none.
const json& member(const json* document, const char* key)
{
    if (!document || !document->is_object())
        return nullValue();
    const auto it = document->find(key);
    return it == document->end() ? nullValue() : *it;
}

size_t arraySize(const json& value) { return value.is_array() ? value.size() : 0; }

const char* partKey(PartKind kind)
{
    switch (kind) {
    case PartKind::Patterns: return "sprites";
    case PartKind::Gfx: return "spritesGFX";
    }
    return nullptr;
}

// Writes a file that a load can read back: a text over the size limit (only a
// document full of huge fractional numbers grows so much) is not written.
// A backup is never written through a link (the link itself is replaced), is
// as private as the file it copies (`copied`), and is not flushed to the
// disk: the file it copies stays as it was.
storage::Result writeText(const std::string& path, const std::string& text, bool backup, const std::string& copied)
{
    const storage::Action action = backup ? storage::Action::Backup : storage::Action::Save;
    if (text.size() > text_file::maxFileSize)
        return storage::failure(action, storage::Fault::TooLargeWritten, path, storage::sizeText(text.size()));
    file_replace::Options options;
    options.action = action;
    options.flushToDisk = !backup;
    options.links = backup ? file_replace::Links::Replace : file_replace::Links::Follow;
    if (backup)
        options.permissionsOf = copied;
    return file_replace::replace(path, text, options).result;
}

// The text of `value` as the writer lays it out, or nothing (out of memory).
std::optional<std::string> textOf(const json& value, const std::string& path, storage::Action action,
                                  storage::Result& result)
{
    try {
        return json_writer::fileText(value);
    } catch (const std::exception&) {
        result = storage::systemFailure(action, path, ENOMEM);
        return std::nullopt;
    }
}

// A loaded value whose text, as the backup and every save write it, would
// be too large to read back is refused at the load.
bool fitsWhenWritten(size_t size, const std::string& path, storage::Result& result)
{
    if (size <= text_file::maxFileSize)
        return true;
    result = storage::failure(storage::Action::Open, storage::Fault::TooLargeWritten, path, storage::sizeText(size));
    return false;
}

constexpr const char* listKeys[] = {"palettes", "sprites", "spritesGFX", "animations"};

using json_in_place::arrayOfSize;
using json_in_place::setBool;
using json_in_place::setInt;
using json_in_place::setString;

template <typename Container>
void setInts(json& target, const Container& values)
{
    auto& array = arrayOfSize(target, values.size());
    size_t i = 0;
    for (const auto value : values)
        setInt(array[i++], int64_t(value));
}

std::string sizeName(int side) { return std::to_string(side) + "x" + std::to_string(side); }

// Why a partial file was written for another kind of sprite than `project`'s,
// or nothing. A pattern's pixel count gives its size; a layer of four numbers
// (with its colour) belongs to sprite mode 1, one of three to sprite mode 2.
std::string otherKindOfPart(const json& list, PartKind kind, SpriteKind project)
{
    const SpriteGeometry geometry = geometryFor(project);
    if (kind == PartKind::Patterns) {
        for (const json& pattern : list) {
            const size_t pixels = arraySize(element(pattern, 0));
            const int otherSide = geometry.patternSide == 8 ? 16 : 8;
            if (pixels == size_t(otherSide * otherSide))
                return "a pattern-only file of " + sizeName(otherSide) + " patterns; this project's are "
                       + sizeName(geometry.patternSide);
        }
        return {};
    }
    for (const json& gfx : list) {
        const json& layers = element(gfx, 1);
        for (size_t l = 0; l < arraySize(layers); ++l) {
            const size_t numbers = arraySize(layers[l]);
            if (numbers == 4 && project.spriteMode != 1)
                return "a Sprite GFX file of sprite mode 1 (a colour for each layer); this project is sprite mode 2";
            if (numbers == 3 && project.spriteMode == 1)
                return "a Sprite GFX file of sprite mode 2 (no colour for its layers); this project is sprite mode 1";
        }
    }
    return {};
}


using mirror_values::shown;
using mirror_values::wholeNumber;

// Element `index` of `array`; nothing when `array` is no array or is too short.
const json* at(const json& array, size_t index)
{
    return array.is_array() && index < array.size() ? &array[index] : nullptr;
}

std::string rangeText(int64_t lo, int64_t hi)
{
    if (hi == lo + 1)
        return std::to_string(lo) + " or " + std::to_string(hi);
    return std::to_string(lo) + " to " + std::to_string(hi);
}

// What a list of the file is: an element of a list ("Sprite GFX 2 is 5,
// not a list") or a part of one ("Sprite GFX 2's layers are 5, not a list").
enum class ListRole { Element, Part };

// Whether `value` is a list; one that is not, or is longer than `most`, is
// a change. `noun` names its elements ("layers"), `place` where it is.
template <class Place>
bool listOf(const json& value, size_t most, ListRole role, const char* noun, storage::Changes* changes,
            const Place& place, const char* doneIfNoList)
{
    if (!value.is_array()) {
        if (changes)
            changes->add(role == ListRole::Element ? place() + " is " + shown(value) + ", not a list"
                                                   : place() + "'s " + noun + " are " + shown(value) + ", not a list",
                         doneIfNoList);
        return false;
    }
    if (changes && value.size() > most)
        changes->add(place() + " has " + std::to_string(value.size()) + " " + noun + "; at most " + std::to_string(most),
                     "the " + std::to_string(value.size() - most) + " after them dropped");
    return true;
}

// `value` as an integer of [lo, hi]: a number outside is held to the
// nearest bound, any other value reads as `otherwise`; either is a change.
template <class Place>
int32_t checkedInt(const json& value, int32_t lo, int32_t hi, int32_t otherwise, storage::Changes* changes,
                   const Place& place)
{
    const std::optional<int64_t> number = wholeNumber(value);
    if (number && *number >= lo && *number <= hi)
        return int32_t(*number);
    const int32_t made = number ? int32_t(std::clamp<int64_t>(*number, lo, hi)) : otherwise;
    if (changes)
        changes->add(place() + " is " + shown(value) + ", not " + (number ? "" : "a whole number from ")
                         + rangeText(lo, hi),
                     "made " + std::to_string(made));
    return made;
}

// Element `index` of `array` as checkedInt reads it; `otherwise`, without a
// change, when the list is too short to hold it.
template <class Place>
int32_t checkedIntAt(const json& array, size_t index, int32_t lo, int32_t hi, int32_t otherwise,
                     storage::Changes* changes, const Place& place)
{
    const json* value = at(array, index);
    return value ? checkedInt(*value, lo, hi, otherwise, changes, place) : otherwise;
}

template <class Place>
bool checkedBool(const json& value, bool otherwise, storage::Changes* changes, const Place& place)
{
    if (value.is_boolean())
        return value.get<bool>();
    if (changes)
        changes->add(place() + " is " + shown(value) + ", not true or false", otherwise ? "made true" : "made false");
    return otherwise;
}

// Element `index` of `array` as text; a value there that is no text is a change.
template <class Place>
std::string checkedText(const json& array, size_t index, storage::Changes* changes, const Place& place)
{
    const json* value = at(array, index);
    if (!value)
        return {};
    if (value->is_string())
        return value->get<std::string>();
    if (changes)
        changes->add(place() + " is " + shown(*value) + ", not text", "read as no name");
    return {};
}

// A palette word: red, blue and green of 0 to 7 in their four-bit fields
// (bits 12-15, 8-11 and 0-3; the editors ignore bits 4-7). A channel above 7
// is held to 7, and a word past 16 bits keeps only its channels.
template <class Place>
PaletteEntry checkedWord(const json& value, storage::Changes* changes, const Place& place)
{
    constexpr int64_t channelsAbove7 = 0x8808;
    const std::optional<int64_t> number = wholeNumber(value);
    if (number && *number >= 0 && *number <= 0xFFFF && (*number & channelsAbove7) == 0)
        return PaletteEntry(*number);
    PaletteEntry made = 0;
    if (number) {
        const PaletteEntry word = PaletteEntry(std::clamp<int64_t>(*number, 0, 0xFFFF));
        made = packPaletteEntry(paletteRed(word), paletteGreen(word), paletteBlue(word));
    }
    if (changes) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%04X", unsigned(made));
        changes->add(place() + " is " + shown(value)
                         + (number ? std::string(", not a palette word: red, blue and green are each 0 to 7")
                                   : std::string(", not a whole number")),
                     std::string("made ") + hex);
    }
    return made;
}

}  // namespace

namespace storage {

std::optional<json> readJsonFile(const std::string& path)
{
    Result unused;
    return readValue(path, unused);
}

void palettesToMirror(Project& project)
{
    const size_t count = project.palettes.empty() ? 0 : project.palettes.size() - 1;
    auto& list = arrayOfSize(documentObject(project.jsonMirror)["palettes"], count);
    for (size_t i = 0; i < count; ++i) {
        auto& element = arrayOfSize(list[i], 2);
        setString(element[0], project.palettes[i + 1].name);
        setInts(element[1], project.palettes[i + 1].entries);
    }
}

void patternsToMirror(Project& project)
{
    // A pattern is stored with its own side's sizes (8x8: 64 pixels and 8
    // lines), read from the top-left corner of the record.
    const SpriteGeometry geometry = geometryOf(project);
    const int side = geometry.patternSide;
    auto& list = arrayOfSize(documentObject(project.jsonMirror)["sprites"], project.patterns.size());
    for (size_t i = 0; i < project.patterns.size(); ++i) {
        const SpritePattern& pattern = project.patterns[i];
        auto& element = arrayOfSize(list[i], 3);
        auto& pixels = arrayOfSize(element[0], size_t(geometry.pixelsPerPattern()));
        for (int x = 0; x < side; ++x)
            for (int y = 0; y < side; ++y)
                setInt(pixels[size_t(x * side + y)], pattern.pixel(x, y));
        auto& lineOr = arrayOfSize(element[1], size_t(geometry.colourLines()));
        auto& lineColour = arrayOfSize(element[2], size_t(geometry.colourLines()));
        for (size_t y = 0; y < size_t(geometry.colourLines()); ++y) {
            setBool(lineOr[y], pattern.lineOr[y]);
            setInt(lineColour[y], pattern.lineColour[y]);
        }
    }
}

void gfxToMirror(Project& project)
{
    auto& list = arrayOfSize(documentObject(project.jsonMirror)["spritesGFX"], project.spritesGFX.size());
    for (size_t i = 0; i < project.spritesGFX.size(); ++i) {
        const SpriteGfx& gfx = project.spritesGFX[i];
        // [name] alone without layers; the anchor, when set, after the layers.
        auto& element = arrayOfSize(list[i], gfx.anchor ? 4 : gfx.layers.empty() ? 1 : 2);
        setString(element[0], gfx.name);
        if (gfx.anchor) {
            setInt(element[2], gfx.anchor->x);
            setInt(element[3], gfx.anchor->y);
        }
        if (gfx.layers.empty() && !gfx.anchor)
            continue;
        auto& layers = arrayOfSize(element[1], gfx.layers.size());
        for (size_t l = 0; l < gfx.layers.size(); ++l) {
            const SpriteLayer& layer = gfx.layers[l];
            if (project.spriteKind.spriteMode == 1) {
                const std::array<int32_t, 4> values = {layer.x, layer.y, layer.pattern, layer.colour};
                setInts(layers[l], values);
            } else {
                const std::array<int32_t, 3> values = {layer.x, layer.y, layer.pattern};
                setInts(layers[l], values);
            }
        }
    }
}

void mirrorToPalettes(Project& project, Changes* changes)
{
    const json& list = member(project.jsonMirror.get(), "palettes");
    project.palettes.clear();
    project.palettes.reserve(arraySize(list) + 1);
    project.palettes.push_back(Palette{});  // the placeholder
    for (size_t i = 0; i < arraySize(list); ++i) {
        const json& source = list[i];
        const auto place = [i] { return "palette " + std::to_string(i + 1); };
        Palette palette;
        palette.entries.resize(16);
        if (!listOf(source, 2, ListRole::Element, "items (name, colours)", changes, place, "read as an unnamed palette of black")) {
            project.palettes.push_back(std::move(palette));
            continue;
        }
        palette.name = checkedText(source, 0, changes, [&] { return place() + "'s name"; });
        const json* words = at(source, 1);
        if (words && listOf(*words, 16, ListRole::Part, "colours", changes, place, "read as black")) {
            for (size_t c = 0; c < std::min<size_t>(words->size(), 16); ++c)
                palette.entries[c] = checkedWord((*words)[c], changes, [&] {
                    return place() + ", colour " + std::to_string(c);
                });
        }
        project.palettes.push_back(std::move(palette));
    }
}

void mirrorToPatterns(Project& project, Changes* changes)
{
    // The bank always holds a full bank of patterns: the editors address it by
    // pattern number.
    const SpriteGeometry geometry = geometryOf(project);
    const int side = geometry.patternSide;
    const size_t pixelCount = size_t(geometry.pixelsPerPattern());
    const size_t lines = size_t(geometry.colourLines());
    const json& list = member(project.jsonMirror.get(), "sprites");
    project.patterns.assign(size_t(geometry.patternsPerBank()), SpritePattern::blank());
    const size_t bank = size_t(geometry.patternsPerBank());
    if (changes && arraySize(list) > bank)
        changes->add(std::string(changes->from == Changes::From::Project ? "the bank" : "the file") + " holds "
                         + std::to_string(arraySize(list)) + " patterns; at most "
                         + std::to_string(bank) + " of " + sizeName(side),
                     "patterns " + std::to_string(bank) + " to " + std::to_string(arraySize(list) - 1) + " dropped");
    const size_t count = std::min(arraySize(list), bank);
    for (size_t i = 0; i < count; ++i) {
        const json& source = list[i];
        const auto place = [i] { return "pattern " + std::to_string(i); };
        if (!listOf(source, 3, ListRole::Element, "items (pixels, OR bits, line colours)", changes, place, "read as blank"))
            continue;
        SpritePattern& pattern = project.patterns[i];
        const json* pixels = at(source, 0);
        if (pixels && listOf(*pixels, pixelCount, ListRole::Part, "pixels", changes, place, "read as blank")) {
            const size_t given = std::min(pixels->size(), pixelCount);
            for (size_t p = 0; p < given; ++p) {
                const json& value = (*pixels)[p];
                const std::optional<int64_t> number = wholeNumber(value);
                const int pixel = number == 1 ? 1 : 0;
                if (changes && number != pixel)
                    changes->add(place() + ", pixel (" + std::to_string(p / size_t(side)) + ", "
                                     + std::to_string(p % size_t(side)) + ") is " + shown(value) + ", not 0 or 1",
                                 "made 0");
                pattern.setPixel(int(p / size_t(side)), int(p % size_t(side)), pixel);
            }
        }
        const json* lineOr = at(source, 1);
        if (lineOr && listOf(*lineOr, lines, ListRole::Part, "OR bits", changes, place, "read as false")) {
            for (size_t y = 0; y < std::min(lineOr->size(), lines); ++y)
                pattern.lineOr[y] = checkedBool((*lineOr)[y], false, changes, [&] {
                    return place() + ", line " + std::to_string(y) + "'s OR bit";
                });
        }
        const json* lineColour = at(source, 2);
        if (lineColour && listOf(*lineColour, lines, ListRole::Part, "line colours", changes, place, "read as 0")) {
            for (size_t y = 0; y < std::min(lineColour->size(), lines); ++y)
                pattern.lineColour[y] = checkedInt((*lineColour)[y], 0, 15, 0, changes, [&] {
                    return place() + ", line " + std::to_string(y) + "'s colour";
                });
        }
    }
}

void mirrorToGfx(Project& project, Changes* changes)
{
    // Held to what the editors can build: at most maxSpriteGfx Sprite GFX of
    // 1 to spriteGeometry.layersPerGfx() layers inside the sprite space and the bank.
    const SpriteGeometry geometry = geometryOf(project);
    const json& list = member(project.jsonMirror.get(), "spritesGFX");
    project.spritesGFX.clear();
    if (changes && arraySize(list) > size_t(maxSpriteGfx))
        changes->add(std::string(changes->from == Changes::From::Project ? "the project" : "the file") + " holds "
                         + std::to_string(arraySize(list)) + " Sprite GFX, more than the "
                         + std::to_string(maxSpriteGfx) + " Korvane keeps",
                     "Sprite GFX " + std::to_string(maxSpriteGfx + 1) + " to " + std::to_string(arraySize(list))
                         + " dropped");
    const size_t count = std::min(arraySize(list), size_t(maxSpriteGfx));
    const size_t layerMax = size_t(geometry.layersPerGfx());
    const size_t numbers = project.spriteKind.spriteMode == 1 ? 4 : 3;
    const int maxOffset = geometry.maxLayerOffset();
    const int lastPattern = geometry.patternsPerBank() - 1;
    project.spritesGFX.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const json& source = list[i];
        const auto place = [i] { return "Sprite GFX " + std::to_string(i + 1); };
        SpriteGfx gfx;
        if (listOf(source, 4, ListRole::Element, "items (name, layers, anchor x, anchor y)", changes, place,
                   "read as an unnamed Sprite GFX of one layer")) {
            gfx.name = checkedText(source, 0, changes, [&] { return place() + "'s name"; });
            const json* layers = at(source, 1);
            if (layers && listOf(*layers, layerMax, ListRole::Part, "layers", changes, place, "read as one layer")) {
                const size_t layerCount = std::min(layers->size(), layerMax);
                gfx.layers.reserve(std::max<size_t>(layerCount, 1));
                for (size_t l = 0; l < layerCount; ++l) {
                    const json& values = (*layers)[l];
                    const auto layerPlace = [&] { return place() + ", layer " + std::to_string(l + 1); };
                    SpriteLayer layer;
                    if (listOf(values, numbers, ListRole::Element, "numbers", changes, layerPlace, "read as pattern 0 at (0, 0)")) {
                        const auto named = [&](const char* what) { return [&, what] { return layerPlace() + "'s " + what; }; };
                        layer.x = checkedIntAt(values, 0, 0, maxOffset, 0, changes, named("x"));
                        layer.y = checkedIntAt(values, 1, 0, maxOffset, 0, changes, named("y"));
                        layer.pattern = checkedIntAt(values, 2, 0, lastPattern, 0, changes, named("pattern"));
                        if (values.size() > 3)
                            layer.colour = checkedIntAt(values, 3, 0, 15, SpriteLayer::defaultColour, changes,
                                                        named("colour"));
                    }
                    gfx.layers.push_back(layer);
                }
            }
            const json* anchorX = at(source, 2);
            const json* anchorY = at(source, 3);
            if (anchorX || anchorY) {
                const std::optional<int64_t> x = anchorX ? wholeNumber(*anchorX) : std::nullopt;
                const std::optional<int64_t> y = anchorY ? wholeNumber(*anchorY) : std::nullopt;
                if (x && y) {
                    const int last = spriteGeometry.spaceSide - 1;
                    gfx.anchor = SpritePoint{checkedInt(*anchorX, 0, last, 0, changes, [&] { return place() + "'s anchor x"; }),
                                             checkedInt(*anchorY, 0, last, 0, changes, [&] { return place() + "'s anchor y"; })};
                } else if (changes) {
                    changes->add(place() + "'s anchor is (" + (anchorX ? shown(*anchorX) : "nothing") + ", "
                                     + (anchorY ? shown(*anchorY) : "nothing") + "), not two whole numbers",
                                 "dropped");
                }
            }
        }
        if (gfx.layers.empty())
            gfx.layers.push_back(SpriteLayer{});
        project.spritesGFX.push_back(std::move(gfx));
    }
}

namespace {
constexpr const char* spriteModeKey = "spriteMode";
constexpr const char* spriteSizeKey = "spriteSize";
constexpr const char* magnifiedKey = "magnified";
}  // namespace

void kindToMirror(Project& project)
{
    // A key is written once the file has it or the project leaves the
    // default, so that a file of the default kind saves as it was read.
    json& doc = documentObject(project.jsonMirror);
    const SpriteKind defaults;
    const SpriteKind& kind = project.spriteKind;
    if (doc.contains(spriteModeKey) || kind.spriteMode != defaults.spriteMode)
        setInt(doc[spriteModeKey], kind.spriteMode);
    if (doc.contains(spriteSizeKey) || kind.spriteSize != defaults.spriteSize)
        setInt(doc[spriteSizeKey], kind.spriteSize);
    if (doc.contains(magnifiedKey) || kind.magnified != defaults.magnified)
        setBool(doc[magnifiedKey], kind.magnified);
}

void mirrorToKind(Project& project, Changes* changes)
{
    // A value that is no mode or size reads as the default.
    const SpriteKind defaults;
    const json& mode = member(project.jsonMirror.get(), spriteModeKey);
    const json& size = member(project.jsonMirror.get(), spriteSizeKey);
    const json& magnified = member(project.jsonMirror.get(), magnifiedKey);
    const std::optional<int64_t> modeNumber = wholeNumber(mode);
    const std::optional<int64_t> sizeNumber = wholeNumber(size);
    const bool modeValid = modeNumber && validSpriteMode(int(std::clamp<int64_t>(*modeNumber, 0, 100)));
    const bool sizeValid = sizeNumber && validSpriteSize(int(std::clamp<int64_t>(*sizeNumber, 0, 100)));
    project.spriteKind.spriteMode = modeValid ? int(*modeNumber) : defaults.spriteMode;
    project.spriteKind.spriteSize = sizeValid ? int(*sizeNumber) : defaults.spriteSize;
    project.spriteKind.magnified = magnified.is_boolean() && magnified.get<bool>();
    if (!changes)
        return;
    if (!mode.is_null() && !modeValid)
        changes->add(std::string(spriteModeKey) + " is " + shown(mode) + ", not 1 or 2", "made 2");
    if (!size.is_null() && !sizeValid)
        changes->add(std::string(spriteSizeKey) + " is " + shown(size) + ", not 8 or 16", "made 16");
    if (!magnified.is_null() && !magnified.is_boolean())
        changes->add(std::string(magnifiedKey) + " is " + shown(magnified) + ", not true or false", "made false");
}

Result save(Project& project, const std::string& path, bool backupOnly)
{
    if (!backupOnly) {
        kindToMirror(project);
        palettesToMirror(project);
        patternsToMirror(project);
        gfxToMirror(project);
        animationsToMirror(project);
    }
    const std::string target = path.empty() ? project.fileName : path;
    const Action action = backupOnly ? Action::Backup : Action::Save;
    if (target.empty())
        return failure(action, Fault::NoPath, target);
    Result result;
    const std::optional<std::string> text = textOf(documentObject(project.jsonMirror), target, action, result);
    if (!text)
        return result;
    result = writeText(target, *text, backupOnly, project.fileName);
    if (!result.ok())
        return result;
    if (!backupOnly)
        project.fileName = target;
    project.unsaved = false;
    return result;
}

namespace {

// The loaded value becomes the mirror and the lists are rebuilt from it,
// each change they needed noted in `changes`.
void takeMirror(Project& project, json value, const std::string& path, Changes& changes)
{
    if (project.jsonMirror)
        emptyInnermostFirst(*project.jsonMirror);
    project.jsonMirror = std::make_unique<json>(std::move(value));
    project.fileName = path;
    mirrorToKind(project, &changes);
    mirrorToPalettes(project, &changes);
    mirrorToPatterns(project, &changes);
    mirrorToGfx(project, &changes);
    mirrorToAnimations(project, &changes);
    project.unsaved = false;
}

// The file's own bytes beside it, before a repaired project can be saved
// over them; never over another file.
Result keepRepairBackup(const std::string& path, Result& loaded)
{
    std::string bytes;
    Result result = text_file::readBytes(path, bytes);
    if (!result.ok())
        return result;
    const std::string backup = repairBackupPath(path);
    file_replace::Options options;
    options.action = Action::Backup;
    options.links = file_replace::Links::Replace;
    options.permissionsOf = path;
    result = file_replace::replace(backup, bytes, options).result;
    if (result.ok())
        loaded.repairBackup = backup;
    else
        result.action = Action::Save;  // the copy was not saved, and nothing was loaded
    return result;
}

// Reads the project file at `path` into `loaded` (a project of its own, so a
// refusal leaves the caller's as it was). A file the editors would have to
// change is refused unless `repair` says to change it.
Result readInto(Project& loaded, const std::string& path, Repair repair, std::optional<std::string>* text)
{
    Result result;
    std::string keyTwice;
    std::optional<json> value = readProjectValue(path, result, keyTwice);
    if (!value)
        return result;
    if (text) {
        *text = textOf(*value, path, Action::Open, result);
        if (!*text || !fitsWhenWritten((*text)->size(), path, result))
            return result;
    }
    Changes changes;
    if (repair == Repair::Refuse)
        changes.limit = 1;
    if (!keyTwice.empty())
        changes.add("the key \"" + keyTwice + "\" is given twice in one object", "its last value kept");
    takeMirror(loaded, std::move(*value), path, changes);
    if (!changes.any())
        return result;
    if (repair == Repair::Refuse) {
        const Changes::Change& first = changes.list.front();
        return failure(Action::Open, Fault::NeedsRepair, path, first.found);
    }
    result.repairs = changes.notes();
    const Result backup = keepRepairBackup(path, result);
    if (!backup.ok())
        return backup;
    return result;
}

void takeLists(Project& project, Project& loaded, const std::string& path)
{
    if (project.jsonMirror)
        emptyInnermostFirst(*project.jsonMirror);
    project.jsonMirror = std::move(loaded.jsonMirror);
    project.palettes = std::move(loaded.palettes);
    project.patterns = std::move(loaded.patterns);
    project.spritesGFX = std::move(loaded.spritesGFX);
    project.animations = std::move(loaded.animations);
    project.spriteKind = loaded.spriteKind;
    project.fileName = path;
    project.unsaved = false;
}

// The size of the text the next save of `project` writes (`loadedSize` as loaded).
size_t savedTextSize(Project& project, size_t loadedSize)
{
    // The lists the editors hold outgrow their arrays in the file by at most
    // a full bank, full Sprite GFX, palettes of 16 long words and animations
    // whose every frame was a bare value: a text far enough below the limit
    // needs no second look.
    const size_t growth = 128 * 1024 + project.palettes.size() * 256
                          + size_t(maxAnimations) * (64 + size_t(maxAnimationFrames) * 16);
    if (loadedSize + growth <= text_file::maxFileSize)
        return loadedSize;
    // The text changes only where the lists are written: the loaded
    // arrays are swapped out, the lists written in their place and measured
    // (as members of the top-level object), and the loaded arrays put back.
    const auto writtenSize = [](const json& value) {
        std::string out;
        json_writer::append(out, value, 2);
        return out.size();
    };
    json& doc = documentObject(project.jsonMirror);
    json kept[std::size(listKeys)];
    bool present[std::size(listKeys)];
    size_t size = loadedSize;
    for (size_t i = 0; i < std::size(listKeys); ++i) {
        const auto it = doc.find(listKeys[i]);
        present[i] = it != doc.end();
        if (present[i]) {
            size -= writtenSize(*it);
            std::swap(kept[i], *it);
        }
    }
    palettesToMirror(project);
    patternsToMirror(project);
    gfxToMirror(project);
    animationsToMirror(project);
    for (size_t i = 0; i < std::size(listKeys); ++i) {
        // A project without animations is written without their key.
        const auto it = doc.find(listKeys[i]);
        if (it == doc.end())
            continue;
        size += writtenSize(*it);
        if (present[i]) {
            std::swap(kept[i], *it);
        } else {
            size += std::string(",\n  \"\" : ").size() + std::strlen(listKeys[i]);
            doc.erase(it);
        }
    }
    return size;
}

}  // namespace

Result read(Project& project, const std::string& path, Repair repair)
{
    Project loaded;
    const Result result = readInto(loaded, path, repair, nullptr);
    if (result.ok())
        takeLists(project, loaded, path);
    return result;
}

Result load(Project& project, const std::string& path, Repair repair)
{
    Project loaded;
    std::optional<std::string> text;
    Result result = readInto(loaded, path, repair, &text);
    if (!result.ok())
        return result;
    // What loads can be saved: the project's first save writes the lists
    // as the editors hold them, which may make the text grow.
    if (!fitsWhenWritten(savedTextSize(loaded, text->size()), path, result))
        return result;
    takeLists(project, loaded, path);
    Result backup = writeText(path + ".bak", *text, true, path);
    backup.loaded = Loaded::Project;
    backup.repairs = std::move(result.repairs);
    backup.repairBackup = std::move(result.repairBackup);
    return backup;
}

std::string repairBackupPath(const std::string& path)
{
    const std::string first = path + ".before-repair";
    std::string candidate = first;
    struct stat info;
    for (int n = 2; ::lstat(candidate.c_str(), &info) == 0; ++n)
        candidate = first + "." + std::to_string(n);
    return candidate;
}

void Changes::add(std::string found, std::string done)
{
    if (list.size() >= limit) {
        ++uncounted;
        return;
    }
    list.push_back({std::move(found), std::move(done)});
}

std::vector<std::string> Changes::notes() const
{
    std::vector<std::string> lines;
    lines.reserve(list.size() + 1);
    for (const Change& change : list)
        lines.push_back(change.found + ": " + change.done);
    if (uncounted > 0)
        lines.push_back("... and " + std::to_string(uncounted) + " more changes of the same kinds");
    return lines;
}

Result savePart(Project& project, const std::string& path, PartKind kind, bool backupOnly)
{
    const Action action = backupOnly ? Action::Backup : Action::Save;
    const char* key = partKey(kind);
    if (!key)
        return systemFailure(action, path, EINVAL);
    const bool present = project.jsonMirror && project.jsonMirror->is_object() && project.jsonMirror->contains(key);
    if (!backupOnly || !present) {
        if (kind == PartKind::Patterns)
            patternsToMirror(project);
        else
            gfxToMirror(project);
    }
    Result result;
    const std::optional<std::string> text = textOf((*project.jsonMirror)[key], path, action, result);
    if (!text)
        return result;
    return writeText(path, *text, backupOnly, std::string());
}

Result loadPart(Project& project, const std::string& path, PartKind kind, Repair repair)
{
    const char* key = partKey(kind);
    if (!key)
        return systemFailure(Action::Open, path, EINVAL);
    Result result;
    std::string keyTwice;
    std::optional<json> value = readPartValue(path, kind, result, keyTwice);
    if (!value)
        return result;
    if (const std::string other = otherKindOfPart(*value, kind, project.spriteKind); !other.empty())
        return failure(Action::Open, Fault::WrongKind, path, other);
    const std::optional<std::string> text = textOf(*value, path, Action::Open, result);
    if (!text || !fitsWhenWritten(text->size(), path, result))
        return result;
    // Read into a project of its own first, so that a refusal leaves the
    // caller's as it was.
    Project loaded;
    loaded.spriteKind = project.spriteKind;
    documentObject(loaded.jsonMirror)[key] = std::move(*value);
    Changes changes;
    changes.from = Changes::From::PartFile;
    if (repair == Repair::Refuse)
        changes.limit = 1;
    if (!keyTwice.empty())
        changes.add("the key \"" + keyTwice + "\" is given twice in one object", "its last value kept");
    if (kind == PartKind::Patterns)
        mirrorToPatterns(loaded, &changes);
    else
        mirrorToGfx(loaded, &changes);
    if (changes.any() && repair == Repair::Refuse)
        return failure(Action::Open, Fault::NeedsRepair, path, changes.list.front().found);
    json& part = documentObject(project.jsonMirror)[key];
    emptyInnermostFirst(part);
    part = std::move((*loaded.jsonMirror)[key]);
    if (kind == PartKind::Patterns)
        project.patterns = std::move(loaded.patterns);
    else
        project.spritesGFX = std::move(loaded.spritesGFX);
    project.unsaved = true;
    result = writeText(path + ".bak", *text, true, path);
    result.loaded = kind == PartKind::Patterns ? Loaded::Patterns : Loaded::Gfx;
    result.repairs = changes.notes();
    return result;
}

}  // namespace storage

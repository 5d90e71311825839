// Project files and the pattern-only and GFX-only files.
//
// Reading takes any well-formed JSON with the right top-level kind and brings
// every value into the ranges the editors work with; the document keeps the
// text as it was read, so the backup written at every load holds the file's
// own values. Writing goes through json_writer and file_replace.

#include <algorithm>
#include <cerrno>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>

#include "project/file_replace.h"
#include "project/json_fast_reader.h"
#include "project/json_in_place.h"
#include "project/json_writer.h"
#include "project/project_storage.h"
#include "project/text_file.h"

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

// The value held by the file at `path`, or nothing with `result` saying why
// the file cannot be read or is not well-formed JSON.
std::optional<json> readValue(const std::string& path, storage::Result& result)
{
    std::string text;
    result = text_file::readJoinedLines(path, text);
    if (!result.ok())
        return std::nullopt;
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        result = storage::failure(storage::Action::Open, storage::Fault::Empty, path);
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
        json value = json::parse(text, nullptr, /*allow_exceptions=*/false);
        if (value.is_discarded()) {
            result = storage::failure(storage::Action::Open, storage::Fault::NotJson, path, parseFinding(text));
            return std::nullopt;
        }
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

// The value of a project file, or nothing with `result` saying why.
std::optional<json> readProjectValue(const std::string& path, storage::Result& result)
{
    std::optional<json> value = readValue(path, result);
    if (value && !value->is_object()) {
        result = storage::failure(storage::Action::Open, storage::Fault::WrongKind, path,
                                  kindOf(*value) + ", not a Korvane project");
        value.reset();
    }
    return value;
}

// The list of a partial file of `kind`, or nothing with `result` saying why.
// A list that is plainly the other kind of partial file is refused.
std::optional<json> readPartValue(const std::string& path, PartKind kind, storage::Result& result)
{
    std::optional<json> value = readValue(path, result);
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

// An integer value clamped to [lo, hi]; anything else reads as 0.
int32_t readInt(const json& value, int32_t lo = std::numeric_limits<int32_t>::min(),
                int32_t hi = std::numeric_limits<int32_t>::max())
{
    int64_t number = 0;
    if (value.is_number_unsigned()) {
        const uint64_t u = value.get<uint64_t>();
        number = u > uint64_t(hi) ? hi : int64_t(u);
    } else if (value.is_number_integer()) {
        number = value.get<int64_t>();
    }
    return int32_t(std::clamp<int64_t>(number, lo, hi));
}

bool readBool(const json& value) { return value.is_boolean() && value.get<bool>(); }

std::string readString(const json& value) { return value.is_string() ? value.get<std::string>() : std::string(); }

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

void mirrorToPalettes(Project& project)
{
    const json& list = member(project.jsonMirror.get(), "palettes");
    project.palettes.clear();
    project.palettes.reserve(arraySize(list) + 1);
    project.palettes.push_back(Palette{});  // the placeholder
    for (size_t i = 0; i < arraySize(list); ++i) {
        const json& source = list[i];
        const json& words = element(source, 1);
        Palette palette;
        palette.name = readString(element(source, 0));
        palette.entries.resize(16);
        for (size_t c = 0; c < 16; ++c)
            palette.entries[c] = readInt(element(words, c));
        project.palettes.push_back(std::move(palette));
    }
}

void mirrorToPatterns(Project& project)
{
    // The bank always holds a full bank of patterns: the editors address it by
    // pattern number.
    const SpriteGeometry geometry = geometryOf(project);
    const int side = geometry.patternSide;
    const json& list = member(project.jsonMirror.get(), "sprites");
    project.patterns.assign(size_t(geometry.patternsPerBank()), SpritePattern::blank());
    const size_t count = std::min(arraySize(list), size_t(geometry.patternsPerBank()));
    for (size_t i = 0; i < count; ++i) {
        const json& source = list[i];
        SpritePattern& pattern = project.patterns[i];
        const json& pixels = element(source, 0);
        const json& lineOr = element(source, 1);
        const json& lineColour = element(source, 2);
        for (int x = 0; x < side; ++x)
            for (int y = 0; y < side; ++y)
                pattern.setPixel(x, y, readInt(element(pixels, size_t(x * side + y))) == 1 ? 1 : 0);
        for (size_t y = 0; y < size_t(geometry.colourLines()); ++y) {
            pattern.lineOr[y] = readBool(element(lineOr, y));
            pattern.lineColour[y] = readInt(element(lineColour, y), 0, 15);
        }
    }
}

void mirrorToGfx(Project& project)
{
    // Held to what the editors can build: at most maxSpriteGfx Sprite GFX of
    // 1 to spriteGeometry.layersPerGfx() layers inside the sprite space and the bank.
    const SpriteGeometry geometry = geometryOf(project);
    const json& list = member(project.jsonMirror.get(), "spritesGFX");
    project.spritesGFX.clear();
    const size_t count = std::min(arraySize(list), size_t(maxSpriteGfx));
    project.spritesGFX.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const json& source = list[i];
        const json& layers = element(source, 1);
        SpriteGfx gfx;
        gfx.name = readString(element(source, 0));
        const size_t layerCount = std::min(arraySize(layers), size_t(geometry.layersPerGfx()));
        gfx.layers.reserve(std::max<size_t>(layerCount, 1));
        for (size_t l = 0; l < layerCount; ++l) {
            const json& values = layers[l];
            SpriteLayer layer;
            layer.x = readInt(element(values, 0), 0, geometry.maxLayerOffset());
            layer.y = readInt(element(values, 1), 0, geometry.maxLayerOffset());
            layer.pattern = readInt(element(values, 2), 0, geometry.patternsPerBank() - 1);
            if (arraySize(values) > 3)
                layer.colour = readInt(element(values, 3), 0, 15);
            gfx.layers.push_back(layer);
        }
        if (gfx.layers.empty())
            gfx.layers.push_back(SpriteLayer{});
        const json& anchorX = element(source, 2);
        const json& anchorY = element(source, 3);
        if (anchorX.is_number_integer() && anchorY.is_number_integer())
            gfx.anchor = SpritePoint{readInt(anchorX, 0, spriteGeometry.spaceSide - 1),
                                     readInt(anchorY, 0, spriteGeometry.spaceSide - 1)};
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

void mirrorToKind(Project& project)
{
    // A value that is no mode or size reads as the default.
    const SpriteKind defaults;
    const int mode = readInt(member(project.jsonMirror.get(), spriteModeKey), 0, 100);
    const int size = readInt(member(project.jsonMirror.get(), spriteSizeKey), 0, 100);
    project.spriteKind.spriteMode = validSpriteMode(mode) ? mode : defaults.spriteMode;
    project.spriteKind.spriteSize = validSpriteSize(size) ? size : defaults.spriteSize;
    project.spriteKind.magnified = readBool(member(project.jsonMirror.get(), magnifiedKey));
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

// The loaded value becomes the mirror and the lists are rebuilt from it.
void takeMirror(Project& project, json value, const std::string& path)
{
    if (project.jsonMirror)
        emptyInnermostFirst(*project.jsonMirror);
    project.jsonMirror = std::make_unique<json>(std::move(value));
    project.fileName = path;
    mirrorToKind(project);
    mirrorToPalettes(project);
    mirrorToPatterns(project);
    mirrorToGfx(project);
    mirrorToAnimations(project);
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

Result read(Project& project, const std::string& path)
{
    Result result;
    std::optional<json> value = readProjectValue(path, result);
    if (value)
        takeMirror(project, std::move(*value), path);
    return result;
}

Result load(Project& project, const std::string& path)
{
    Result result;
    std::optional<json> value = readProjectValue(path, result);
    if (!value)
        return result;
    const std::optional<std::string> text = textOf(*value, path, Action::Open, result);
    if (!text || !fitsWhenWritten(text->size(), path, result))
        return result;
    // What loads can be saved: the project's first save writes the lists
    // as the editors hold them, which may make the text grow.
    Project loaded;
    takeMirror(loaded, std::move(*value), path);
    if (!fitsWhenWritten(savedTextSize(loaded, text->size()), path, result))
        return result;
    project.jsonMirror = std::move(loaded.jsonMirror);
    project.palettes = std::move(loaded.palettes);
    project.patterns = std::move(loaded.patterns);
    project.spritesGFX = std::move(loaded.spritesGFX);
    project.animations = std::move(loaded.animations);
    project.spriteKind = loaded.spriteKind;
    project.fileName = path;
    project.unsaved = false;
    result = writeText(path + ".bak", *text, true, path);
    result.loaded = Loaded::Project;
    return result;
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

Result loadPart(Project& project, const std::string& path, PartKind kind)
{
    const char* key = partKey(kind);
    if (!key)
        return systemFailure(Action::Open, path, EINVAL);
    Result result;
    std::optional<json> value = readPartValue(path, kind, result);
    if (!value)
        return result;
    if (const std::string other = otherKindOfPart(*value, kind, project.spriteKind); !other.empty())
        return failure(Action::Open, Fault::WrongKind, path, other);
    const std::optional<std::string> text = textOf(*value, path, Action::Open, result);
    if (!text || !fitsWhenWritten(text->size(), path, result))
        return result;
    json& part = documentObject(project.jsonMirror)[key];
    emptyInnermostFirst(part);
    part = std::move(*value);
    if (kind == PartKind::Patterns)
        mirrorToPatterns(project);
    else
        mirrorToGfx(project);
    project.unsaved = true;
    result = writeText(path + ".bak", *text, true, path);
    result.loaded = kind == PartKind::Patterns ? Loaded::Patterns : Loaded::Gfx;
    return result;
}

}  // namespace storage

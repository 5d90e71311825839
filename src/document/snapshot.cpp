/*
 * Compares, exchanges and measures the copies of project parts that an edit step holds. Each
 * operation finds the kind of record inside the variant and then works on the matching part of the
 * project. Records that carry an index are checked against the current list first, so a stale
 * index matches nothing and exchanges nothing. Project properties live in the JSON mirror, where a
 * key may be absent, so both comparing and exchanging read them through propertyOf. Because
 * exchange leaves the replaced data in the snapshot, the same call serves undo and redo.
 */
#include "document/snapshot.h"

#include <utility>

namespace document_records {
namespace {

// Joins several lambdas into one visitor, and std::visit picks the one that takes the record's
// type. There is no catch-all lambda in the visits below, so a new record kind without its own
// case fails to compile.
template <class... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

bool samePalette(const Palette& a, const Palette& b) { return a.name == b.name && a.entries == b.entries; }

template <class T>
bool inside(const std::vector<T>& list, int index)
{
    return index >= 0 && size_t(index) < list.size();
}

// A missing mirror, a mirror that is not an object and an absent key all give nullopt, which
// equals a record with an empty value. A key that holds JSON null still gives a value, so it
// differs from an absent one.
std::optional<nlohmann::json> propertyOf(const Project& project, const std::string& key)
{
    if (!project.jsonMirror || !project.jsonMirror->is_object())
        return std::nullopt;
    auto it = project.jsonMirror->find(key);
    if (it == project.jsonMirror->end())
        return std::nullopt;
    return *it;
}

// A capacity up to 15 is taken as stored inside the string object and costs nothing extra; above
// that the terminator is added, so a capacity of 31 counts as 32 bytes.
size_t bytesOf(const std::string& text) { return text.capacity() > 15 ? text.capacity() + 1 : 0; }

size_t bytesOf(const SpriteGfx& gfx) { return bytesOf(gfx.name) + gfx.layers.capacity() * sizeof(SpriteLayer); }

size_t bytesOf(const Palette& palette)
{
    return bytesOf(palette.name) + palette.entries.capacity() * sizeof(PaletteEntry);
}

}  // namespace

bool samePalettes(const std::vector<Palette>& a, const std::vector<Palette>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!samePalette(a[i], b[i]))
            return false;
    return true;
}

// The kinds are compared first, so the std::get calls on `b` cannot throw. A single pattern and
// the whole bank count as different records although they overlap.
bool sameRecord(const Snapshot& a, const Snapshot& b)
{
    if (a.index() != b.index())
        return false;
    if (const auto* pattern = std::get_if<PatternRecord>(&a))
        return pattern->index == std::get<PatternRecord>(b).index;
    if (const auto* gfx = std::get_if<GfxRecord>(&a))
        return gfx->index == std::get<GfxRecord>(b).index;
    if (const auto* property = std::get_if<PropertyRecord>(&a))
        return property->key == std::get<PropertyRecord>(b).key;
    return true;
}

bool matchesProject(const Snapshot& snapshot, const Project& project)
{
    return std::visit(
        Overloaded{
            [&](const PatternRecord& r) {
                return inside(project.patterns, r.index) && project.patterns[size_t(r.index)] == *r.value;
            },
            [&](const BankRecord& r) { return project.patterns == r.value; },
            [&](const GfxRecord& r) {
                return inside(project.spritesGFX, r.index) && project.spritesGFX[size_t(r.index)] == r.value;
            },
            [&](const GfxListRecord& r) { return project.spritesGFX == r.value; },
            [&](const PalettesRecord& r) { return samePalettes(project.palettes, r.value); },
            [&](const PropertyRecord& r) { return propertyOf(project, r.key) == r.value; },
            [&](const AnimationsRecord& r) { return project.animations == r.value; },
            [&](const KindRecord& r) { return project.spriteKind == r.value; },
        },
        snapshot);
}

// Swapping moves the data without copying the lists. When records overlap, such as a Sprite GFX
// and then the whole list, undo must exchange them in the reverse order of the changes, or the
// older data lands in the wrong list.
void exchange(Snapshot& snapshot, Project& project)
{
    std::visit(Overloaded{
                   [&](PatternRecord& r) {
                       if (inside(project.patterns, r.index))
                           std::swap(project.patterns[size_t(r.index)], *r.value);
                   },
                   [&](BankRecord& r) { std::swap(project.patterns, r.value); },
                   [&](GfxRecord& r) {
                       if (inside(project.spritesGFX, r.index))
                           std::swap(project.spritesGFX[size_t(r.index)], r.value);
                   },
                   [&](GfxListRecord& r) { std::swap(project.spritesGFX, r.value); },
                   [&](PalettesRecord& r) { std::swap(project.palettes, r.value); },
                   [&](PropertyRecord& r) {
                       // The write below needs an object to hold the key, so one is made even when
                       // the record only erases.
                       if (!project.jsonMirror || !project.jsonMirror->is_object())
                           project.jsonMirror = std::make_unique<nlohmann::json>(nlohmann::json::object());
                       nlohmann::json& doc = *project.jsonMirror;
                       // The current value is copied before the write replaces it. With "A" in the
                       // project and "B" in the record, they end up the other way round; an empty
                       // record erases the key and keeps "A".
                       std::optional<nlohmann::json> now = propertyOf(project, r.key);
                       if (r.value)
                           doc[r.key] = std::move(*r.value);
                       else
                           doc.erase(r.key);
                       r.value = std::move(now);
                   },
                   [&](AnimationsRecord& r) { std::swap(project.animations, r.value); },
                   [&](KindRecord& r) { std::swap(project.spriteKind, r.value); },
               },
               snapshot);
}

size_t bytesOf(const Snapshot& snapshot)
{
    const size_t heap = std::visit(
        Overloaded{
            [](const PatternRecord&) { return sizeof(SpritePattern); },
            [](const BankRecord& r) { return r.value.capacity() * sizeof(SpritePattern); },
            [](const GfxRecord& r) { return bytesOf(r.value); },
            [](const GfxListRecord& r) {
                // Capacity is counted rather than size, since reserved room is memory held too. A
                // list of 3 with capacity 4 counts four objects here and the heap storage of three
                // below.
                size_t total = r.value.capacity() * sizeof(SpriteGfx);
                for (const SpriteGfx& gfx : r.value)
                    total += bytesOf(gfx);
                return total;
            },
            [](const PalettesRecord& r) {
                size_t total = r.value.capacity() * sizeof(Palette);
                for (const Palette& palette : r.value)
                    total += bytesOf(palette);
                return total;
            },
            [](const PropertyRecord& r) {
                // A property is a short string: its dump length stands for its storage.
                return bytesOf(r.key) + (r.value ? r.value->dump().size() + sizeof(nlohmann::json) : 0);
            },
            [](const AnimationsRecord& r) {
                size_t total = r.value.capacity() * sizeof(Animation);
                for (const Animation& animation : r.value)
                    total += bytesOf(animation.name) + animation.frames.capacity() * sizeof(AnimationFrame);
                return total;
            },
            [](const KindRecord&) { return size_t(0); },
        },
        snapshot);
    return sizeof(Snapshot) + heap;
}

}  // namespace document_records

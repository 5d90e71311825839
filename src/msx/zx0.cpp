#include "msx/zx0.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace zx0 {
namespace {

using Cost = int64_t;
constexpr Cost unreachable = std::numeric_limits<Cost>::max() / 4;

// Bits of the interlaced Elias gamma code of `value` (at least 1).
int gammaBits(size_t value) { return 2 * (std::bit_width(value) - 1) + 1; }

size_t offsetHigh(size_t offset) { return (offset - 1) / 128 + 1; }

// A copy from a new offset costs the indicator, the high part's code and the
// low byte, which also carries the first bit of the length's code:
// newOffsetBits(offset) + gammaBits(length - 1) in all.
Cost newOffsetBits(size_t offset) { return 8 + gammaBits(offsetHigh(offset)); }

// The end marker: the new-offset indicator and the code of 256.
constexpr Cost endBits = 1 + 17;

enum class Kind : uint8_t { Start, Literals, LastOffset, NewOffset };

// One block of a parse, linked to the parse before it. Nodes are shared by
// the parses that continue them and freed when none does.
struct Node {
    int32_t parent;
    int32_t refs;
    uint32_t length;
    uint16_t offset;
    Kind kind;
};

class NodePool {
public:
    int32_t make(Kind kind, size_t length, size_t offset, int32_t parent)
    {
        int32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = int32_t(nodes_.size());
            nodes_.emplace_back();
        }
        nodes_[size_t(index)] = {parent, 0, uint32_t(length), uint16_t(offset), kind};
        if (parent >= 0)
            ++nodes_[size_t(parent)].refs;
        return index;
    }
    void hold(int32_t index) { ++nodes_[size_t(index)].refs; }
    void release(int32_t index)
    {
        while (index >= 0 && --nodes_[size_t(index)].refs == 0) {
            free_.push_back(index);
            index = nodes_[size_t(index)].parent;
        }
    }
    const Node& operator[](int32_t index) const { return nodes_[size_t(index)]; }

private:
    std::vector<Node> nodes_;
    std::vector<int32_t> free_;
};

// Parses ending at `position` that a block may continue; `key` orders them
// (see Candidates). The list holds a reference to each node.
struct Candidate {
    size_t position;
    Cost key;
    int32_t node;
};

// The candidates of one offset for one kind of continuation, newest last.
// A continuation from position u costs key(u) + gammaBits(j - u) + what does
// not depend on u, and gammaBits(j - u) only grows with j - u: a candidate
// whose key is not below a newer one's never wins again, nor one whose key
// exceeds the oldest's by more than any difference of two gamma codes.
class Candidates {
public:
    void add(NodePool& pool, const Candidate& candidate, Cost hopeless)
    {
        while (!list_.empty() && list_.back().key >= candidate.key) {
            pool.release(list_.back().node);
            list_.pop_back();
        }
        if (!list_.empty() && candidate.key - list_.front().key >= hopeless)
            return;
        pool.hold(candidate.node);
        list_.push_back(candidate);
    }
    void clear(NodePool& pool)
    {
        for (const Candidate& candidate : list_)
            pool.release(candidate.node);
        list_.clear();
    }
    const std::vector<Candidate>& list() const { return list_; }

private:
    std::vector<Candidate> list_;
};

struct OffsetState {
    size_t run = 0;           // bytes before the current position equal to those `offset` earlier
    Candidates afterMatch;    // parses ending with a copy (or the start): literals may follow
    Candidates afterLiterals; // parses ending with literals within the run: a copy from the last offset may follow
};

// The best way found to reach the current position in one state.
struct Step {
    Cost cost = unreachable;
    Kind kind = Kind::Start;
    size_t length = 0;
    int32_t parent = -1;
};

// The cheapest parse ending at each position (the argmin over ranges by a
// table of ranges of power-of-two lengths ending at each position).
class BestCosts {
public:
    explicit BestCosts(size_t size) : cost_(size + 1, unreachable), node_(size + 1, -1)
    {
        const int levels = std::bit_width(size + 1);
        argmin_.assign(size_t(levels), std::vector<int32_t>(size + 1, 0));
    }
    void set(size_t position, Cost cost, int32_t node)
    {
        cost_[position] = cost;
        node_[position] = node;
        argmin_[0][position] = int32_t(position);
        for (size_t level = 1; level < argmin_.size() && position + 1 >= (size_t(1) << level); ++level) {
            const int32_t a = argmin_[level - 1][position];
            const int32_t b = argmin_[level - 1][position - (size_t(1) << (level - 1))];
            argmin_[level][position] = cost_[size_t(b)] < cost_[size_t(a)] ? b : a;
        }
    }
    // The position of least cost in [first, last].
    size_t argmin(size_t first, size_t last) const
    {
        const size_t level = size_t(std::bit_width(last - first + 1) - 1);
        const int32_t a = argmin_[level][last];
        const int32_t b = argmin_[level][first + (size_t(1) << level) - 1];
        return size_t(cost_[size_t(b)] < cost_[size_t(a)] ? b : a);
    }
    Cost cost(size_t position) const { return cost_[position]; }
    int32_t node(size_t position) const { return node_[position]; }

private:
    std::vector<Cost> cost_;
    std::vector<int32_t> node_;
    std::vector<std::vector<int32_t>> argmin_;
};

struct Choice {
    Cost cost = unreachable;
    size_t from = 0;
};

// The cheapest copy from a new offset ending at `end`, over its lengths: by
// the classes of equal gamma code length of (length - 1), the whole classes
// once per position and the last, partial one per offset.
class NewOffsetLengths {
public:
    void prepare(const BestCosts& best, size_t end)
    {
        end_ = end;
        prefix_.clear();
        Choice running;
        for (int k = 0;; ++k) {
            // length - 1 in [2^k, 2^(k+1) - 1]: starts in [end - 2^(k+1), end - 2^k - 1]
            if (end < (size_t(1) << k) + 2)
                break;
            const size_t last = end - (size_t(1) << k) - 1;
            const size_t span = size_t(1) << (k + 1);
            const size_t first = end > span ? std::max<size_t>(end - span, 1) : 1;
            if (last < first)
                break;
            const size_t from = best.argmin(first, last);
            const Cost cost = best.cost(from) + 2 * k + 1;
            if (cost < running.cost)
                running = {cost, from};
            prefix_.push_back(running);
        }
    }
    // Lengths 2 to `run`.
    Choice cheapest(const BestCosts& best, size_t run) const
    {
        const int top = std::bit_width(run - 1) - 1;
        const size_t from = best.argmin(end_ - run, end_ - (size_t(1) << top) - 1);
        Choice choice{best.cost(from) + 2 * top + 1, from};
        if (top > 0 && prefix_[size_t(top - 1)].cost < choice.cost)
            choice = prefix_[size_t(top - 1)];
        return choice;
    }

private:
    size_t end_ = 0;
    std::vector<Choice> prefix_;
};

class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
    void bit(bool value)
    {
        if (intoLastByte_) {
            if (value)
                out_.back() |= 1;
            intoLastByte_ = false;
            return;
        }
        if (mask_ == 0) {
            mask_ = 0x80;
            bitByte_ = out_.size();
            out_.push_back(0);
        }
        if (value)
            out_[bitByte_] |= uint8_t(mask_);
        mask_ >>= 1;
    }
    void byte(uint8_t value) { out_.push_back(value); }
    // The next bit goes into bit 0 of the byte just written.
    void nextBitIntoLastByte() { intoLastByte_ = true; }
    void gamma(size_t value, bool inverted = false)
    {
        for (size_t mask = std::bit_floor(value) >> 1; mask != 0; mask >>= 1) {
            bit(false);
            bit(((value & mask) != 0) != inverted);
        }
        bit(true);
    }

private:
    std::vector<uint8_t>& out_;
    size_t bitByte_ = 0;
    int mask_ = 0;
    bool intoLastByte_ = false;
};

struct Parse {
    std::vector<Node> blocks;  // in order, without the start
    Cost bits = 0;
};

Parse optimalParse(std::span<const uint8_t> input, size_t window)
{
    const size_t size = input.size();
    window = std::clamp<size_t>(window, 1, maxOffset);
    const Cost hopeless = gammaBits(size + 1) + 1;
    NodePool pool;
    BestCosts best(size);
    std::vector<OffsetState> offsets(window + 1);
    const int32_t start = pool.make(Kind::Start, 0, 1, -1);
    pool.hold(start);
    best.set(0, -1, start);
    // The first block is literals without an indicator bit, from the
    // initial last offset 1: as if a copy of cost -1 ended at 0.
    offsets[1].afterMatch.add(pool, {0, -1, start}, hopeless);

    std::vector<Step> copies(window + 1), literals(window + 1);
    std::vector<size_t> reached;  // the offsets with a copy or literals ending here
    reached.reserve(window);
    NewOffsetLengths newOffset;
    for (size_t j = 1; j <= size; ++j) {
        newOffset.prepare(best, j);
        const size_t reach = std::min(window, j);
        Cost least = unreachable;
        reached.clear();
        for (size_t offset = 1; offset <= reach; ++offset) {
            OffsetState& state = offsets[offset];
            if (offset < j && input[j - 1] == input[j - 1 - offset]) {
                ++state.run;
            } else {
                state.run = 0;
                state.afterLiterals.clear(pool);
            }
            Step copy;
            if (state.run >= 2) {
                const Choice choice = newOffset.cheapest(best, state.run);
                copy = {choice.cost + newOffsetBits(offset), Kind::NewOffset, j - choice.from, best.node(choice.from)};
            }
            for (const Candidate& from : state.afterLiterals.list()) {
                const Cost cost = from.key + 1 + gammaBits(j - from.position);
                if (cost < copy.cost)
                    copy = {cost, Kind::LastOffset, j - from.position, from.node};
            }
            Step literal;
            for (const Candidate& from : state.afterMatch.list()) {
                const Cost cost = from.key + Cost(8 * j) + 1 + gammaBits(j - from.position);
                if (cost < literal.cost)
                    literal = {cost, Kind::Literals, j - from.position, from.node};
            }
            if (copy.cost == unreachable && literal.cost == unreachable)
                continue;
            copies[offset] = copy;
            literals[offset] = literal;
            reached.push_back(offset);
            least = std::min({least, copy.cost, literal.cost});
        }
        // A parse in a state costing at least a new-offset copy's overhead
        // more than the cheapest is never needed: the cheapest parse can do
        // all it does, paying that once to take its offset.
        // The first node of least cost stays held for the rest of the
        // parse: later copies from a new offset continue it.
        int32_t bestNode = -1;
        auto keepIfBest = [&](int32_t node, Cost cost) {
            if (cost == least && bestNode < 0) {
                bestNode = node;
                pool.hold(node);
            }
        };
        const bool nextMatches = j < size;
        for (size_t offset : reached) {
            OffsetState& state = offsets[offset];
            const Cost margin = least + newOffsetBits(offset) - 1;
            const Step& copy = copies[offset];
            if (copy.cost < margin) {
                const int32_t node = pool.make(copy.kind, copy.length, offset, copy.parent);
                pool.hold(node);
                keepIfBest(node, copy.cost);
                state.afterMatch.add(pool, {j, copy.cost - Cost(8 * j), node}, hopeless);
                pool.release(node);
            }
            const Step& literal = literals[offset];
            if (literal.cost < margin) {
                const int32_t node = pool.make(literal.kind, literal.length, offset, literal.parent);
                pool.hold(node);
                keepIfBest(node, literal.cost);
                if (nextMatches && offset <= j && input[j] == input[j - offset])
                    state.afterLiterals.add(pool, {j, literal.cost, node}, hopeless);
                pool.release(node);
            }
        }
        best.set(j, least, bestNode);
    }

    Parse parse;
    parse.bits = best.cost(size) + endBits;
    for (int32_t node = best.node(size); node >= 0 && pool[node].kind != Kind::Start; node = pool[node].parent)
        parse.blocks.push_back(pool[node]);
    std::reverse(parse.blocks.begin(), parse.blocks.end());
    return parse;
}

}  // namespace

std::vector<uint8_t> compress(std::span<const uint8_t> input, size_t window)
{
    std::vector<uint8_t> out;
    if (input.empty())
        return out;
    const Parse parse = optimalParse(input, window);
    BitWriter writer(out);
    size_t position = 0;
    bool first = true;
    for (const Node& block : parse.blocks) {
        switch (block.kind) {
        case Kind::Literals:
            if (!first)
                writer.bit(false);
            writer.gamma(block.length);
            for (size_t i = 0; i < block.length; ++i)
                writer.byte(input[position + i]);
            break;
        case Kind::LastOffset:
            writer.bit(false);
            writer.gamma(block.length);
            break;
        case Kind::NewOffset:
            writer.bit(true);
            writer.gamma(offsetHigh(block.offset), true);
            writer.byte(uint8_t((127 - (block.offset - 1) % 128) << 1));
            writer.nextBitIntoLastByte();
            writer.gamma(block.length - 1);
            break;
        case Kind::Start:
            break;
        }
        first = false;
        position += block.length;
    }
    writer.bit(true);
    writer.gamma(256, true);
    return out;
}

size_t compressedBits(std::span<const uint8_t> input, size_t window)
{
    if (input.empty())
        return 0;
    return size_t(optimalParse(input, window).bits);
}

}  // namespace zx0

// A ZX0 decoder for the tests, written from the format's description (not
// from the compressor): literals, copies from the last offset, copies from
// a new offset (high part as an inverted interlaced Elias gamma code, low 7
// bits in a byte whose bit 0 is the first bit of the length), the end marker
// a high part of 256. A malformed stream gives nothing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zx0_test {

class Decoder {
public:
    explicit Decoder(std::span<const uint8_t> stream) : stream_(stream) {}

    std::optional<std::vector<uint8_t>> run()
    {
        std::vector<uint8_t> out;
        if (stream_.empty())
            return out;
        size_t lastOffset = 1;
        enum { Literals, AfterLiterals, NewOffset } next = Literals;
        for (;;) {
            if (next == Literals) {
                const auto length = gamma(false);
                if (!length)
                    return std::nullopt;
                for (size_t i = 0; i < *length; ++i) {
                    const auto value = byte();
                    if (!value)
                        return std::nullopt;
                    out.push_back(*value);
                }
                const auto flag = bit();
                if (!flag)
                    return std::nullopt;
                next = *flag ? NewOffset : AfterLiterals;
            } else if (next == AfterLiterals) {
                const auto length = gamma(false);
                if (!length || !copy(out, lastOffset, *length))
                    return std::nullopt;
                ++lastOffsetCopies;
                const auto flag = bit();
                if (!flag)
                    return std::nullopt;
                next = *flag ? NewOffset : Literals;
            } else {
                const auto high = gamma(true);
                if (!high || *high > 256)
                    return std::nullopt;
                if (*high == 256)
                    break;
                const auto low = byte();
                if (!low)
                    return std::nullopt;
                lastOffset = *high * 128 - (*low >> 1);
                pendingBit_ = *low & 1;
                const auto length = gamma(false);
                if (!length || !copy(out, lastOffset, *length + 1))
                    return std::nullopt;
                ++newOffsetCopies;
                longestOffset = std::max(longestOffset, lastOffset);
                const auto flag = bit();
                if (!flag)
                    return std::nullopt;
                next = *flag ? NewOffset : Literals;
            }
        }
        if (!followedByMore && position_ != stream_.size())
            return std::nullopt;  // bytes after the end marker
        return out;
    }

    // How many copies of each kind the stream held (for tests that check
    // which blocks the compressor chose).
    size_t lastOffsetCopies = 0;
    size_t newOffsetCopies = 0;
    size_t longestOffset = 0;
    // Set: the stream may be followed by other bytes (it ends at its end
    // marker); consumed() then says where.
    bool followedByMore = false;
    size_t consumed() const { return position_; }

private:
    std::optional<uint8_t> byte()
    {
        if (position_ >= stream_.size())
            return std::nullopt;
        return stream_[position_++];
    }
    std::optional<bool> bit()
    {
        if (pendingBit_ >= 0) {
            const bool value = pendingBit_ != 0;
            pendingBit_ = -1;
            return value;
        }
        if (bitMask_ == 0) {
            const auto value = byte();
            if (!value)
                return std::nullopt;
            bits_ = *value;
            bitMask_ = 0x80;
        }
        const bool value = (bits_ & bitMask_) != 0;
        bitMask_ >>= 1;
        return value;
    }
    std::optional<size_t> gamma(bool inverted)
    {
        size_t value = 1;
        for (int digits = 0;; ++digits) {
            const auto stop = bit();
            if (!stop)
                return std::nullopt;
            if (*stop)
                return value;
            const auto digit = bit();
            if (!digit || digits > 30)
                return std::nullopt;
            value = value << 1 | size_t(*digit != inverted);
        }
    }
    bool copy(std::vector<uint8_t>& out, size_t offset, size_t length)
    {
        if (offset == 0 || offset > out.size())
            return false;
        for (size_t i = 0; i < length; ++i)
            out.push_back(out[out.size() - offset]);
        return true;
    }

    std::span<const uint8_t> stream_;
    size_t position_ = 0;
    int bitMask_ = 0;
    uint8_t bits_ = 0;
    int pendingBit_ = -1;
};

inline std::optional<std::vector<uint8_t>> decode(std::span<const uint8_t> stream) { return Decoder(stream).run(); }

}  // namespace zx0_test

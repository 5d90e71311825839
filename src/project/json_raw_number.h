// A number of a file kept as the text it was read as, for the numbers the
// writer would not give back as they were ("1.0", "1E5", "-0",
// "99999999999999999999"): the value holds the text as binary data of its
// own subtype (files never hold binary data), and the writer writes the text.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace json_raw_number {

inline constexpr std::uint64_t subtype = 0x6E756D;  // "num"

inline nlohmann::json::binary_t binaryOf(std::string_view text)
{
    return nlohmann::json::binary_t(std::vector<std::uint8_t>(text.begin(), text.end()), subtype);
}

inline nlohmann::json make(std::string_view text) { return nlohmann::json(binaryOf(text)); }

// The text of a kept number; nothing for any other value.
inline std::optional<std::string_view> text(const nlohmann::json& value)
{
    if (!value.is_binary())
        return std::nullopt;
    const auto& bytes = value.get_binary();
    if (!bytes.has_subtype() || bytes.subtype() != subtype)
        return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace json_raw_number

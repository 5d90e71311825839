// Reading values of the JSON mirror for the lists: whole numbers whatever
// form the file gave them, and a value shown as the file holds it, for the
// notes of what a load changed.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "project/json_raw_number.h"

namespace mirror_values {

// An integer of the file ("-0" included), held to int64's range; nothing
// for a fraction or any other kind of value.
inline std::optional<int64_t> wholeNumber(const nlohmann::json& value)
{
    if (value.is_number_unsigned()) {
        const uint64_t number = value.get<uint64_t>();
        return number > uint64_t(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                                       : int64_t(number);
    }
    if (value.is_number_integer())
        return value.get<int64_t>();
    if (json_raw_number::text(value) == std::optional<std::string_view>("-0"))
        return 0;
    return std::nullopt;
}

// The value as the file holds it, short: 7, 1.5, "abc", true, a list.
inline std::string shown(const nlohmann::json& value)
{
    if (const auto text = json_raw_number::text(value))
        return std::string(*text);
    if (value.is_number_unsigned())
        return std::to_string(value.get<uint64_t>());
    if (value.is_number_integer())
        return std::to_string(value.get<int64_t>());
    if (value.is_number_float())
        return std::to_string(value.get<double>());
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        size_t cut = text.size();
        if (cut > 20) {
            cut = 17;
            while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
                --cut;  // not inside a character
        }
        std::string quoted(1, '"');
        quoted.append(text, 0, cut);
        if (cut < text.size())
            quoted.append("...");
        quoted.push_back('"');
        return quoted;
    }
    if (value.is_boolean())
        return value.get<bool>() ? "true" : "false";
    if (value.is_array())
        return "a list";
    if (value.is_object())
        return "an object";
    return "null";
}

}  // namespace mirror_values

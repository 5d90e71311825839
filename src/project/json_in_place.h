// Writing the project's lists into the JSON mirror in place: after a load or
// a save the mirror already has the lists' shape, so its arrays are resized
// and their values overwritten instead of rebuilt (tens of thousands of
// values made and freed at every save otherwise).
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace json_in_place {

// `target` as an array of `size` elements, the existing ones kept.
inline nlohmann::json::array_t& arrayOfSize(nlohmann::json& target, size_t size)
{
    if (!target.is_array())
        target = nlohmann::json::array();
    auto& array = target.get_ref<nlohmann::json::array_t&>();
    array.resize(size);
    return array;
}

inline void setInt(nlohmann::json& target, int64_t value)
{
    if (target.is_number_unsigned() && value >= 0)
        target.get_ref<nlohmann::json::number_unsigned_t&>() = nlohmann::json::number_unsigned_t(value);
    else if (target.is_number_integer() && !target.is_number_unsigned())
        target.get_ref<nlohmann::json::number_integer_t&>() = value;
    else
        target = value;
}

inline void setBool(nlohmann::json& target, bool value)
{
    if (target.is_boolean())
        target.get_ref<nlohmann::json::boolean_t&>() = value;
    else
        target = value;
}

inline void setString(nlohmann::json& target, const std::string& value)
{
    if (target.is_string())
        target.get_ref<nlohmann::json::string_t&>() = value;
    else
        target = value;
}

}  // namespace json_in_place

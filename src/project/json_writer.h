// The text layout of project and partial files.
//
// Objects put one key per line ("key" : value) indented two spaces per level;
// arrays stay on one line with ", " between elements. Integers are written in
// decimal, other numbers in fixed notation with six decimals; a number kept
// as read (json_raw_number.h) as its text.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace json_writer {

// Appends `value` as laid out at nesting `level` (the top-level object of a
// file is level 1, so its keys are indented by two spaces).
void append(std::string& out, const nlohmann::json& value, int level = 1);

// Whether a fractional `value` is written as `text`.
bool writesFloatAs(double value, std::string_view text);

// The whole text of a file holding `value`: the value at level 1 and the
// final line break.
std::string fileText(const nlohmann::json& value);

}  // namespace json_writer

// A quick reader for the JSON the project files hold: objects, arrays, short
// integers, plain strings and the three literals. Anything else it leaves to
// the JSON library's own parser (and its verdict): strings with escapes or
// bytes above 127, fractions, exponents, integers of 19 digits or more, a key
// twice in one object, or text that is not JSON at all. What it reads equals
// what the library reads from the same text, value types included.
#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace json_fast_reader {

// The value `text` holds, or nothing when the text needs the library's parser.
// Nesting deeper than `maxDepth` also goes to the library.
std::optional<nlohmann::json> read(std::string_view text, int maxDepth);

}  // namespace json_fast_reader

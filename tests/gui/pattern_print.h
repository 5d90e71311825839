// Readable test failure messages for patterns.
#pragma once

#include <ostream>

#include "project/project.h"

// GoogleTest finds this overload through the argument's namespace. The set count is a sum, so it
// relies on pixels being 0 or 1.
inline void PrintTo(const SpritePattern& p, std::ostream* os)
{
    int set = 0;
    for (int32_t pixel : p.pixels)
        set += pixel;
    *os << "{" << set << " pixels set; colours";
    for (int32_t colour : p.lineColour)
        *os << " " << colour;
    *os << "; OR";
    for (bool bit : p.lineOr)
        *os << (bit ? "1" : "0");
    *os << "}";
}

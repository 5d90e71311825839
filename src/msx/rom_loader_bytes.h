// The assembled loader (rom_loader.asm), generated at build time by pasmo.
#pragma once

#include <cstddef>

extern const unsigned char rom_loader[];
extern const std::size_t rom_loader_size;

// The assembled MSX1 loader (rom_loader_msx1.asm), generated at build time by pasmo.
#pragma once

#include <cstddef>

extern const unsigned char rom_loader_msx1[];
extern const std::size_t rom_loader_msx1_size;

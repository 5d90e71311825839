// Heap allocation counting for the frame benchmarks: every operator new and
// every ImGui allocation of the benchmark binary goes through these counters.
#pragma once

#include <cstdint>

namespace alloc_counter {
// Routes ImGui's allocations through the counter; call before ImGui::CreateContext.
void installImGuiAllocator();
uint64_t count();
}  // namespace alloc_counter

/*
 * Replaces the global operator new and delete with malloc and free, adding each allocation to one
 * atomic total that ImGui's hooks share once installed.
 */
#include "alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include <imgui.h>

namespace {
std::atomic<uint64_t> allocations{0};

void* imguiAlloc(size_t size, void*)
{
    ++allocations;
    return std::malloc(size);
}
void imguiFree(void* ptr, void*) { std::free(ptr); }
}  // namespace

void* operator new(size_t size)
{
    ++allocations;
    // malloc(0) may return null, which would throw below as if memory had run out, so a zero size
    // asks for one byte.
    if (void* ptr = std::malloc(size == 0 ? 1 : size))
        return ptr;
    throw std::bad_alloc();
}
// Counted once, inside the scalar form.
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* ptr) noexcept { std::free(ptr); }
void operator delete[](void* ptr) noexcept { std::free(ptr); }
void operator delete(void* ptr, size_t) noexcept { std::free(ptr); }
void operator delete[](void* ptr, size_t) noexcept { std::free(ptr); }

namespace alloc_counter {
void installImGuiAllocator() { ImGui::SetAllocatorFunctions(imguiAlloc, imguiFree, nullptr); }
// Frees never lower the total and nothing resets it, so callers subtract two readings.
uint64_t count() { return allocations.load(); }
}  // namespace alloc_counter

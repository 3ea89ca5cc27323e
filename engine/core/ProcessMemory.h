#pragma once
// The process's memory as the system sees it, and how freed memory goes back to it.

#include <cstddef>
#include <span>

namespace engine {

// Resident set of the process in bytes (GPU copies included on a software renderer); 0 when
// the system does not say.
[[nodiscard]] std::size_t ResidentBytes();
// Bytes the allocator has handed out and not had back.
[[nodiscard]] std::size_t HeapInUseBytes();

// Made once at start: large blocks (a picture's buffers) are mapped on their own, so freeing
// one gives its pages back at once, and the worker threads share a few allocator arenas rather
// than each keeping what it freed.
void LimitAllocatorRetention();
// Gives the free pages the allocator still holds back to the system; after a picture is left.
void ReturnFreeMemory();
// The whole 2 MB pages inside a fresh buffer that is about to be written whole come in as large
// pages, one fault each instead of 512 (a 2048 x 2048 image's 16 MB of fresh 4 KB pages otherwise
// add most of what decoding it costs).
void AdviseLargePages(std::span<std::byte> buffer);
// Maps the pages of freshly allocated buffers in before they are written, on a few threads at
// once: the first writes to a large buffer otherwise pay the system's page faults one page after
// another on the writing thread (with large blocks mapped on their own, every new picture buffer).
// Contents are kept; the whole large pages inside a buffer come in as such. False where the
// system cannot (nothing is done) or for less than a few MB.
bool FaultInPages(std::span<const std::span<std::byte>> buffers);

}  // namespace engine

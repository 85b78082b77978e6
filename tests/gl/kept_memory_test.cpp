// Memory a frame frees is kept for the next frame once the window is open:
// the GL driver allocates and frees megabytes a frame, and each page handed
// back to the system would fault when it comes back.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define GLINT_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GLINT_OWN_ALLOCATOR 1
#endif
#endif

TEST(KeptMemory, WhatAFrameFreesStaysWithTheProcess) {
#if defined(GLINT_OWN_ALLOCATOR) || !defined(__GLIBC__)
    GTEST_SKIP() << "the heap here is not glibc's";
#else
    // Blocks like a driver's per-frame ones (64 kB and 1 MB), 16 MB in all,
    // written to so their pages are really there; then all of them freed.
    std::vector<void*> blocks;
    for (int i = 0; i < 240; ++i) blocks.push_back(std::malloc(64 * 1024));
    blocks.push_back(std::malloc(1024 * 1024));
    for (void* block : blocks) {
        ASSERT_NE(block, nullptr);
        std::memset(block, 1, 64 * 1024);
    }
    const void* topWhileInUse = sbrk(0);
    for (void* block : blocks) std::free(block);
    EXPECT_EQ(sbrk(0), topWhileInUse) << "the heap shrank when the blocks were freed";
    // The 1 MB block came from the heap too, not from a mapping of its own.
    void* again = std::malloc(1024 * 1024);
    const auto address = reinterpret_cast<std::uintptr_t>(again);
    const auto heapEnd = reinterpret_cast<std::uintptr_t>(sbrk(0));
    EXPECT_LT(address, heapEnd) << "a 1 MB block was given a mapping of its own";
    std::free(again);
#endif
}

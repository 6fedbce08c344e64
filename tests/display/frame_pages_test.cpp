// A frame buffer's pages are faulted in by a helper while the program draws in it, when asked for.
#ifdef WIN16_WITH_SDL

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "display/sdl/frame_pages.h"
#include "win16/scoped_prefix.h"

namespace {

size_t ResidentPages(void* start, size_t pages, size_t page) {
    std::vector<unsigned char> resident(pages);
    if (mincore(start, pages * page, resident.data()) != 0) return 0;
    size_t count = 0;
    for (unsigned char r : resident) count += r & 1;
    return count;
}

TEST(FramePages, FaultsInEveryPageAndLeavesTheContents) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const size_t pages = 200;  // more than one of the helper's steps, and a part of one
    void* memory = mmap(nullptr, pages * page, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    auto* bytes = static_cast<unsigned char*>(memory);
    ASSERT_EQ(ResidentPages(memory, pages, page), 0u);
    void* probe = mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(probe, MAP_FAILED);
    const bool populates = madvise(probe, page, MADV_POPULATE_WRITE) == 0;
    munmap(probe, page);
    if (!populates) GTEST_SKIP() << "the kernel cannot populate pages (before 5.14)";

    // Off by default: nothing is faulted in but what the program touches.
    ScopedPrefix prefix("pages");
    ASSERT_TRUE(prefix.Made());
    display::sdl::StartFaultingIn(bytes + 100, pages * page - 200);
    display::sdl::FinishFaultingIn();
    EXPECT_EQ(ResidentPages(memory, pages, page), 0u);

    // Not page-aligned, as a frame buffer's pixels need not be: the pages it touches are made present.
    std::ofstream(prefix.Host("platform.ini")) << "[debug]\nframe_pages=1\n";
    prefix.Reload();
    display::sdl::StartFaultingIn(bytes + 100, pages * page - 200);
    bytes[5 * page] = 0x5A;  // drawn in while the helper works
    display::sdl::FinishFaultingIn();
    EXPECT_EQ(ResidentPages(memory, pages, page), pages);
    EXPECT_EQ(bytes[5 * page], 0x5A);
    EXPECT_EQ(bytes[6 * page], 0);

    display::sdl::FinishFaultingIn();  // nothing waits any more
    munmap(memory, pages * page);
}

}  // namespace

#endif  // WIN16_WITH_SDL

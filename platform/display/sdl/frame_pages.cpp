#include "display/sdl/frame_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <system_error>
#include <thread>

#include "kernel/settings.h"

namespace display::sdl {

namespace {

// Joined at the latest when the process ends: a thread still joinable then would end the process.
struct Job {
    std::thread thread;
    ~Job() { Join(); }
    void Join() {
        if (thread.joinable()) thread.join();
    }
};
Job job;

}  // namespace

void StartFaultingIn(void* pixels, size_t bytes) {
    FinishFaultingIn();
    // Off unless asked for ([debug] frame_pages=1): it takes a first frame's faults off the paint (the
    // frame 2-8 % sooner) but costs more CPU than it saves the paint (1-7 % of the start's).
    if (!pixels || bytes == 0 || !kernel::SpeedFeatureOn("frame_pages", false)) return;
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t start = uintptr_t(pixels) & ~(page - 1);
    const uintptr_t end = (uintptr_t(pixels) + bytes + page - 1) & ~(page - 1);
    const size_t length = end - start;  // whole pages, so that every step starts on one
    try {
        // A kernel without MADV_POPULATE_WRITE (before 5.14) refuses it, and the first paint takes
        // the faults as before.
        job.thread = std::thread([start, length, page] {
            // From the end back: the program draws from the top, and the two meet instead of
            // faulting in the same pages.
            const size_t chunk = 64 * page;
            for (size_t left = length; left > 0;) {
                const size_t step = left < chunk ? left : chunk;
                left -= step;
                if (madvise(reinterpret_cast<void*>(start + left), step, MADV_POPULATE_WRITE) != 0) return;
            }
        });
    } catch (const std::system_error&) {
        // No thread to be had: the first paint takes the faults.
    }
}

void FinishFaultingIn() { job.Join(); }

}  // namespace display::sdl

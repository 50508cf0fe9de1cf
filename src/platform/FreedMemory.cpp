#include "platform/FreedMemory.h"

#include <cstdlib>  // defines __GLIBC__ where it applies

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <atomic>
#include <thread>

namespace platform::freed_memory {
namespace {

#if defined(__GLIBC__)
struct Trimmer {
    std::thread worker;
    std::atomic<bool> busy{false};
    ~Trimmer() {
        if (worker.joinable()) {
            worker.join();
        }
    }
};

Trimmer& TheTrimmer() {
    static Trimmer t;
    return t;
}
#endif

}  // namespace

void LimitArenas() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 2);
    // Bitmaps (a texture's pixels, the driver's copy of them) are mapped on their own and
    // unmapped when freed. Left to itself, glibc raises this bound after the first big free and
    // then carves the next levels' bitmaps out of the heap, where freed holes stay resident.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

void ReturnSoon() {
#if defined(__GLIBC__)
    Trimmer& t = TheTrimmer();
    if (t.busy.exchange(true)) {
        return;
    }
    if (t.worker.joinable()) {
        t.worker.join();
    }
    t.worker = std::thread([&t] {
        malloc_trim(0);
        t.busy = false;
    });
#endif
}

}  // namespace platform::freed_memory

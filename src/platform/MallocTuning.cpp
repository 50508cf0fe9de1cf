#include "platform/MallocTuning.h"

#include <cstdlib>  // defines __GLIBC__ where it applies

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void TuneMallocForLongRuns() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 2);
    // Left to itself, glibc raises this bound after the first big free and then carves the
    // next levels' bitmaps out of the heap, where the holes they leave stay resident.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

}  // namespace platform

#pragma once

namespace platform {

// Call first in main, before any thread starts. glibc keeps freed memory mapped and counted
// against the process unless told otherwise: this caps the arenas at two (each thread that
// allocates would get one of its own, whose freed pages are rarely returned), and maps every
// large block (a texture's pixels, the driver's copy of them) on its own, so that freeing it
// returns it at once. Nothing to do on other C libraries.
void TuneMallocForLongRuns();

}  // namespace platform

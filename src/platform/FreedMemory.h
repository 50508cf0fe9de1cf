#pragma once

namespace platform {

// The C library keeps memory that the game freed (a finished level's textures, the loading
// threads' scratch) mapped and counted against the process. These hand it back to the system.
namespace freed_memory {

// Before any thread starts: caps the malloc arenas at two (each thread that allocates would
// otherwise get an arena of its own, whose freed pages are rarely returned), and maps every
// large block on its own, so that freeing it returns it at once.
void LimitArenas();

// Returns the free pages of every arena to the system, on a thread of its own so that the
// frame does not wait. A request while one runs is merged into it.
void ReturnSoon();

}  // namespace freed_memory
}  // namespace platform

#include "puzzles/PuzzleComponents.h"

#include "platform/ComponentRegistry.h"

void RegisterPuzzleComponents() {}

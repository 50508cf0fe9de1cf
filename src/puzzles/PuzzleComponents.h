#pragma once

// Component types of the puzzle mechanics.
void RegisterPuzzleComponents();

#include "puzzles/Gameplay_Kinhlup.h"

// No tag test: whatever is dropped on the target is the magnifier.
bool Gameplay_Kinhlup::WinsAt(float d) const {
    return d < snapSensivity;
}

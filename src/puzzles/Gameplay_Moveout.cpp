/*
 * Wins when an "Answer_0" object is dropped farther than snapSensivity away, hiding it first.
 */
#include "puzzles/Gameplay_Moveout.h"

bool Gameplay_Moveout::WinsAt(float d) const {
    return d > snapSensivity && objectSelected->HasTag("Answer_0");
}

void Gameplay_Moveout::WinWithSelection() {
    objectSelected->SetActive(false);
    Win();
}

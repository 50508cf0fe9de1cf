/*
 * Wins when an object tagged "Answer_0" lands nearer than snapSensivity.
 */
#include "puzzles/Gameplay_Move.h"

void Gameplay_Move::OnStart() {
    objectSelected = nullptr;
}

bool Gameplay_Move::WinsAt(float d) const {
    return d < snapSensivity && objectSelected->HasTag("Answer_0");
}

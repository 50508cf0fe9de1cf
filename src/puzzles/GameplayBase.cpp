#include "puzzles/GameplayBase.h"

void GameplayBase::Describe(platform::FieldTable<GameplayBase>& t) {
    t.Field("hint", &GameplayBase::hint);
    t.Field("hints", &GameplayBase::hints);
    t.Field("objectTrue", &GameplayBase::objectTrue);
    t.Field("objectFalse", &GameplayBase::objectFalse);
    t.Field("snapSensivity", &GameplayBase::snapSensivity);
    t.Field("timePopupWin", &GameplayBase::timePopupWin);
    t.Field("timeTick", &GameplayBase::timeTick);
}

void GameplayBase::Win() {}

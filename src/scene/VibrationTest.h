#pragma once
#include "platform/Reflect.h"
#include "platform/Routine.h"

// Development only: plays a fixed sequence of vibrations at its first frame.
class VibrationTest : public platform::Component {
public:
    void OnStart() override { StartRoutine(Sequence()); }

private:
    platform::Routine Sequence();
};

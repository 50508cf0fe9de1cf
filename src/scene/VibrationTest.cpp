/*
 * Runs the four named lengths, then three given in milliseconds, and last a 2000 ms vibration
 * cancelled after half a second. The 5-second pauses are longer than the longest vibration, so
 * each one ends before the next begins.
 */
#include "scene/VibrationTest.h"

#include "scene/Vibrator.h"

platform::Routine VibrationTest::Sequence() {
    for (Vibration v :
         {Vibration::SHORT, Vibration::MEDIUM, Vibration::LONG, Vibration::VERY_LONG}) {
        Vibrator::Vibrate(v);
        co_await platform::Seconds(5);
    }
    for (int64_t ms : {int64_t{135}, int64_t{650}, int64_t{2000}}) {
        Vibrator::Vibrate(ms);
        co_await platform::Seconds(5);
    }
    Vibrator::Vibrate(int64_t{2000});
    co_await platform::Seconds(0.5f);
    Vibrator::Cancel();
}

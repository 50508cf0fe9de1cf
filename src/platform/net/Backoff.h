#pragma once

namespace platform::net {

// The reconnection delay of the Socket.IO JS client (backo2), with the exponent clamped so that
// the delay never overflows into 0 after many attempts.
class Backoff {
public:
    Backoff(int minMs, int maxMs, double jitter, double factor = 2.0);
    // The next delay for a random draw r in [0, 1); counts one attempt.
    int Next(double r);
    int Attempts() const { return attempts_; }
    void Reset() { attempts_ = 0; }

private:
    double min_;
    double max_;
    double jitter_;
    double factor_;
    int attempts_ = 0;
};

}  // namespace platform::net

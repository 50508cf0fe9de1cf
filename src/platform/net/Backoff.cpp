#include "platform/net/Backoff.h"

#include <algorithm>
#include <cmath>

namespace platform::net {

Backoff::Backoff(int minMs, int maxMs, double jitter, double factor)
    : min_(std::max(0, minMs)),
      max_(std::max(minMs, maxMs)),
      jitter_(std::clamp(jitter, 0.0, 1.0)),
      factor_(std::max(1.0, factor)) {}

int Backoff::Next(double r) {
    r = std::clamp(r, 0.0, std::nextafter(1.0, 0.0));
    // The JS client lets min * factor^a reach infinity (from a = 1015 on), and then half the
    // draws give 0. Past 2^62 the delay is at its cap long since, so the exponent stops there.
    double base = min_ * std::pow(factor_, std::min(attempts_, 62));
    if (attempts_ < 1000000) {
        ++attempts_;
    }
    double d = base;
    if (jitter_ > 0) {
        double dev = std::floor(r * jitter_ * base);
        d = (static_cast<int>(std::floor(r * 10)) % 2 == 0) ? base - dev : base + dev;
    }
    return static_cast<int>(std::min(d, max_));
}

}  // namespace platform::net

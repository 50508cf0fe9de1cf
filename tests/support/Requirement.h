#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace testing_support {

// scripts/test sets QUIBBLE_REQUIRE_SUITES=1: there a missing outside dependency fails the test,
// so a suite never reports success with part of it unrun. Elsewhere such a test skips.
inline bool SuitesRequired() {
    const char* v = std::getenv("QUIBBLE_REQUIRE_SUITES");
    return v && std::string(v) == "1";
}

}  // namespace testing_support

// Skips (or, under scripts/test, fails) the current test when `why` is not empty.
#define QUIBBLE_REQUIRE(what, why)                              \
    do {                                                        \
        if (const std::string why_ = (why); !why_.empty()) {    \
            if (::testing_support::SuitesRequired()) {          \
                FAIL() << "needs " << (what) << ": " << why_;   \
            }                                                   \
            GTEST_SKIP() << "needs " << (what) << ": " << why_; \
        }                                                       \
    } while (0)

// The local telemetry server (node and tools/telemetry-server/node_modules).
#define QUIBBLE_REQUIRE_TELEMETRY_SERVER() \
    QUIBBLE_REQUIRE("the local telemetry server", ::testing_support::NodeServer::SkipReason())

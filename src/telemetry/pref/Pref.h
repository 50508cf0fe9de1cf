#pragma once

namespace Ostrel::Core::Pref {

// Names a record type's storage slot:  static constexpr Pref pref{"remote_pref"};
struct Pref {
    const char* Name;
};

}  // namespace Ostrel::Core::Pref

#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/store/SettingsStore.h"
#include "telemetry/WireJson.h"
#include "telemetry/pref/EncryptUtils.h"
#include "telemetry/pref/Pref.h"

namespace Ostrel::Core::Pref {

template <class T>
concept HasPref = requires {
    { T::pref.Name } -> std::convertible_to<const char*>;
};

// One lazily loaded record of type T per process, kept encrypted (key and value) in the
// settings store. T lists its stored members with Fields() and names its slot with `pref`.
template <class T>
class BasePref {
public:
    virtual ~BasePref() = default;

    // The record, loaded on first use. A stored value that cannot be read back is logged and
    // replaced by a new record, so callers always get one.
    static T& Instance();
    // Writes the loaded record and flushes the store; nothing before the first Instance().
    void Save();
    // Runs once on a record that was created new.
    virtual void Init() {}

    // The storage key: the encrypted storage name; none without a Pref name or a key.
    static const std::optional<std::string>& PrefName();
    static void ResetForTest() {
        mInstance.reset();
        prefName.reset();
        keyErrorLogged = false;
    }

private:
    static std::string Name() {
        if constexpr (HasPref<T>) {
            return T::pref.Name;
        } else {
            return "<unnamed>";
        }
    }
    static T& Fresh() {
        mInstance = std::make_unique<T>();
        mInstance->Init();
        return *mInstance;
    }
    static bool KeyMissing() {
        if (EncryptUtils::HasKey()) {
            return false;
        }
        if (!keyErrorLogged) {
            keyErrorLogged = true;
            platform::Log::Error("Pref record " + Name() +
                                 ": no pref key is configured (telemetry.prefKey or "
                                 "QUIBBLE_PREF_KEY); the record is kept in memory only");
        }
        return true;
    }

    static inline std::unique_ptr<T> mInstance;
    static inline std::optional<std::optional<std::string>> prefName;
    static inline bool keyErrorLogged = false;
};

template <class T>
const std::optional<std::string>& BasePref<T>::PrefName() {
    if (!prefName) {
        if constexpr (HasPref<T>) {
            prefName = EncryptUtils::HasKey()
                           ? std::optional<std::string>(EncryptUtils::Encrypt(Name()))
                           : std::nullopt;
        } else {
            prefName = std::optional<std::string>();
        }
    }
    return *prefName;
}

template <class T>
T& BasePref<T>::Instance() {
    if (mInstance) {
        return *mInstance;
    }
    if (KeyMissing() || !PrefName()) {
        return Fresh();
    }
    std::optional<std::string> stored = platform::SettingsStore::Main().Get(*PrefName());
    if (EncryptUtils::IsNullOrEmpty(stored)) {
        return Fresh();
    }
    std::string problem;
    try {
        std::string text = EncryptUtils::Decrypt(*stored);
        // Parse errors are not quoted: they could echo the record's contents.
        platform::Json json = platform::Json::parse(text, nullptr, false);
        if (json.is_discarded()) {
            problem = "the decrypted text is not JSON";
        } else {
            auto record = std::make_unique<T>();
            wire::Read(json, *record, "");
            mInstance = std::move(record);
            return *mInstance;
        }
    } catch (const std::exception& e) {
        problem = e.what();
    }
    platform::Log::Error("Pref record " + Name() + " could not be read back (" + problem +
                         "); it is replaced by a new record");
    return Fresh();
}

template <class T>
void BasePref<T>::Save() {
    if (!mInstance || KeyMissing() || !PrefName()) {
        return;
    }
    auto& store = platform::SettingsStore::Main();
    store.SetString(*PrefName(),
                    EncryptUtils::Encrypt(platform::ToCompactText(wire::Write(*mInstance))));
    store.Save();
}

}  // namespace Ostrel::Core::Pref

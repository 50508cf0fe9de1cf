// The encrypted telemetry record in prefs.db: Base64, then Triple DES, then the record's JSON.
// The first byte picks the layer the rest reaches: stored as it is (Base64 and the cipher), or
// encrypted first so that the text reaches the record reader. Any stored text is either read
// or logged and replaced; nothing throws past it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/Config.h"
#include "platform/Log.h"
#include "platform/store/SettingsStore.h"
#include "telemetry/RemotePref.h"

using Ostrel::Core::Pref::DecryptError;
using Ostrel::Core::Pref::EncryptUtils;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        platform::Log::SetEcho(false);
        platform::Config::Set(platform::Json::parse(R"({"telemetry": {"prefKey": "fuzz-key"}})"));
        platform::SettingsStore::Main().OpenInMemory();
        return true;
    }();
    (void)ready;
    if (size == 0) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        (void)EncryptUtils::Decrypt(text);
    } catch (const DecryptError&) {
    }
    const std::string stored = data[0] & 1 ? EncryptUtils::Encrypt(text) : text;
    RemotePref::ResetForTest();
    platform::SettingsStore::Main().SetString(*RemotePref::PrefName(), stored);
    RemotePref& pref = RemotePref::Instance();
    pref.Save();
    // What was saved reads back as the same record.
    const std::string saved = platform::SettingsStore::Main().GetString(*RemotePref::PrefName());
    RemotePref::ResetForTest();
    RemotePref& again = RemotePref::Instance();
    if (platform::ToCompactText(wire::Write(again)) != EncryptUtils::Decrypt(saved)) {
        std::abort();
    }
    platform::Log::ClearCapture();
    return 0;
}

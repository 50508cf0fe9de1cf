// The comma-separated text tables, through both readers: the localisation tables and the
// game's own LanguageSystem table. A bad table is logged; nothing may crash or throw past it.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/Assets.h"
#include "platform/Log.h"
#include "scene/LanguageSystem.h"
#include "scene/Localization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        platform::Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    Localization::LoadFromTexts({{"text/fuzz.csv", text}});
    for (const auto& [key, row] : Localization::Rows()) {
        for (int l = 0; l < kLanguageCount; ++l) {
            (void)Localization::Get(key, static_cast<Language>(l));
        }
    }
    platform::Log::ClearCapture();

    LanguageSystem::Reset();
    platform::TextAsset asset;
    asset.text = text;
    try {
        LanguageSystem::ReadFileText(&asset);
    } catch (const std::invalid_argument&) {
    } catch (const std::runtime_error&) {
    }
    for (const auto& [key, row] : LanguageSystem::languageDict) {
        (void)LanguageSystem::GetText(key, Language::German);
    }
    LanguageSystem::Reset();
    Localization::Reset();
    return 0;
}

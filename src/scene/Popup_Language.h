#pragma once
#include <cstdint>
#include <vector>

#include "core/Language.h"
#include "platform/Assets.h"
#include "scene/PopupBase.h"

// The language chooser: one button per language, the current one marked.
class Popup_Language : public PopupBase {
public:
    std::vector<platform::ObjectRef<platform::Image>> imgButtons;
    std::vector<int32_t> number = std::vector<int32_t>(8, 0);
    platform::AssetRef<platform::Sprite> imageCurr;
    platform::AssetRef<platform::Sprite> imageNor;

    static void Describe(platform::FieldTable<Popup_Language>& t);

    void Show() override;
    void ActiveButton();
    // The first button position of language l; 0 when no button has it.
    int32_t GetNumberOfElement(int32_t l) const;
    void SetLanguage(int32_t language);
};

#pragma once
#include "scene/PopupBase.h"

// The hint popup: the hint line of the shown level.
class Popup_Hint : public PopupBase {
public:
    platform::ObjectRef<platform::Text> textHint;

    static void Describe(platform::FieldTable<Popup_Hint>& t);

    void Show() override;
    void Close() override;
    void OnFrame() override;
};

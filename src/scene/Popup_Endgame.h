#pragma once
#include "scene/PopupBase.h"

// The end-of-level popup: the win line, the win's advance of the counter (by the save owner),
// and the next button with the paced interstitial.
class Popup_Endgame : public PopupBase {
public:
    platform::ObjectRef<platform::Text> endGameText;

    static void Describe(platform::FieldTable<Popup_Endgame>& t);

    void Show() override;
    void BtnNextLevel();

    bool uplevel() const { return isUplevel; }
    bool vietNam() const { return isVietNam; }

private:
    bool isUplevel = false;
    bool isVietNam = false;
};

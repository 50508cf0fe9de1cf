#pragma once
#include "scene/PopupBase.h"

class GameManager;
class GameSave;

// The end-of-level popup: the win line, the counter's advance and wrap, and the next button
// with the paced interstitial.
class Popup_Endgame : public PopupBase {
public:
    platform::ObjectRef<platform::Text> endGameText;

    static void Describe(platform::FieldTable<Popup_Endgame>& t);

    void Show() override;
    void BtnNextLevel();

    bool uplevel() const { return isUplevel; }
    bool vietNam() const { return isVietNam; }

private:
    void RaiseCounter(const GameManager& gm, GameSave& save);

    bool isUplevel = false;
    bool isVietNam = false;
};

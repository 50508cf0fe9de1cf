/*
 * Shows the sound, music and vibration switches of the save record and lets the player turn them.
 * Each switch changes its value through DataManager::ChangeAndSave and redraws its button inside
 * that change, then reads the record again and reports the new state to the shown level. A volume
 * is a percentage, where 0 is drawn as off and anything above it as on.
 */
#include "scene/Popup_Setting.h"

#include "core/DataManager.h"
#include "puzzles/LevelScreen.h"
#include "scene/GameManager.h"
#include "scene/GameSceneManager.h"
#include "scene/SoundManager.h"

namespace {
// A switch the player turned, told to the shown level (whose answer it may be).
void ReportSwitch(const char* name, bool on) {
    InterfaceEvents::Report(name, on ? "on" : "off");
}
}  // namespace

void ButtonSettings::Describe(platform::FieldTable<ButtonSettings>& t) {
    t.Field("button", &ButtonSettings::button);
    t.Field("icon", &ButtonSettings::icon);
    t.Field("imageButton", &ButtonSettings::imageButton);
    t.Field("onIcon", &ButtonSettings::onIcon);
    t.Field("offIcon", &ButtonSettings::offIcon);
}

void Popup_Setting::Describe(platform::FieldTable<Popup_Setting>& t) {
    t.Base<PopupBase>();
    t.Field("btnSound", &Popup_Setting::btnSound);
    t.Field("btnMusic", &Popup_Setting::btnMusic);
    t.Field("btnVibrate", &Popup_Setting::btnVibrate);
    t.Field("on", &Popup_Setting::on);
    t.Field("off", &Popup_Setting::off);
}

void Popup_Setting::Show() {
    PopupBase::Show();
    // Without a save record the switches keep the look they had, yet the opening is still
    // reported.
    if (const GameSave* s = DataManager::Record()) {
        SetButton(btnSound.Get(), s->volumeSound > 0);
        SetButton(btnMusic.Get(), s->volumeMusic > 0);
        SetButton(btnVibrate.Get(), s->isVibrate);
    }
    InterfaceEvents::Report("settings_open");
}

// Draws one switch: the background from the popup's own on and off sprites, the icon from the pair
// of the button itself. A missing button, background or icon is skipped.
void Popup_Setting::SetButton(ButtonSettings* b, bool isOn) {
    if (!b) {
        return;
    }
    if (auto* bg = b->imageButton.Get()) {
        bg->sprite = isOn ? on : off;
    }
    if (auto* icon = b->icon.Get()) {
        icon->sprite = isOn ? b->onIcon : b->offIcon;
    }
}

void Popup_Setting::BtnSound() {
    PlayClick();  // at the volume before the change
    DataManager::ChangeAndSave([this](GameSave& s) {
        // A toggle between 0 and 80 that does not remember the old level: a record at 35 goes to
        // 0, and the next press gives 80.
        s.volumeSound = s.volumeSound > 0 ? 0 : 80;
        SetButton(btnSound.Get(), s.volumeSound > 0);
    });
    // Reported after the change is over and from the record itself, so the level hears the stored
    // state.
    if (const GameSave* s = DataManager::Record()) {
        ReportSwitch("sound", s->volumeSound > 0);
    }
}

void Popup_Setting::BtnMusic() {
    PlayClick();
    DataManager::ChangeAndSave([this](GameSave& s) {
        s.volumeMusic = s.volumeMusic > 0 ? 0 : 80;
        SetButton(btnMusic.Get(), s.volumeMusic > 0);
        // The music follows at once.
        GameManager* gm = GameManager::Instance.Get();
        if (SoundManager* sm = gm ? gm->soundManager.Get() : nullptr) {
            // ReloadMusic takes its volume from DataManager::Record(), so this call has to follow
            // the assignment above.
            sm->ReloadMusic();
        }
    });
    if (const GameSave* s = DataManager::Record()) {
        ReportSwitch("music", s->volumeMusic > 0);
    }
}

void Popup_Setting::BtnVibrate() {
    PlayClick();
    DataManager::ChangeAndSave([this](GameSave& s) {
        s.isVibrate = !s.isVibrate;
        SetButton(btnVibrate.Get(), s.isVibrate);
    });
    if (const GameSave* s = DataManager::Record()) {
        ReportSwitch("vibration", s->isVibrate);
    }
}

void Popup_Setting::BtnLanguage() {
    PlayClick();
    if (GameSceneManager* gsm = GameSceneManager::Instance) {
        gsm->ShowPopupLanguage();
    }
}

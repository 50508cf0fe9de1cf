/*
 * Declares the settings popup and the component that holds the parts of one switch. The popup
 * refers to three such components and owns the background sprites they share, while each component
 * brings its own pair of icons.
 */
#pragma once
#include "platform/Assets.h"
#include "platform/ui/Button.h"
#include "scene/PopupBase.h"

// One switch of the settings popup.
class ButtonSettings : public platform::Component {
public:
    platform::ObjectRef<platform::Button> button;
    platform::ObjectRef<platform::Image> icon;
    // The background, which takes the popup's on or off sprite.
    platform::ObjectRef<platform::Image> imageButton;
    platform::AssetRef<platform::Sprite> onIcon;
    platform::AssetRef<platform::Sprite> offIcon;

    static void Describe(platform::FieldTable<ButtonSettings>& t);
};

// The settings popup: sound, music and vibration switches, and the way to the languages.
class Popup_Setting : public PopupBase {
public:
    platform::ObjectRef<ButtonSettings> btnSound;
    platform::ObjectRef<ButtonSettings> btnMusic;
    platform::ObjectRef<ButtonSettings> btnVibrate;
    platform::AssetRef<platform::Sprite> on;
    platform::AssetRef<platform::Sprite> off;

    static void Describe(platform::FieldTable<Popup_Setting>& t);

    void Show() override;
    // Only draws the state it is given; changing the save record is left to the caller.
    void SetButton(ButtonSettings* b, bool isOn);
    void BtnSound();
    void BtnMusic();
    void BtnVibrate();
    void BtnLanguage();
};

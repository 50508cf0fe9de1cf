#pragma once
#include "platform/Reflect.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

// Base of the popups over the gameplay screen: fades the backdrop in and pauses the puzzle
// while any popup is open.
class PopupBase : public platform::Component {
public:
    platform::ObjectRef<platform::CanvasGroup> backGround;
    bool isOpened = false;

    static void Describe(platform::FieldTable<PopupBase>& t);

    virtual void Show();
    virtual void Close();

    void DumpState(platform::Json& out) const override;
};

// Base of full-screen forms; no screen of the game derives from it yet.
class FormBase : public platform::Component {
public:
    virtual void Show() {}
    virtual void Close() {}
};

// The click of every button: the game controller's click player, entry 0, its own pitch.
void PlayClick();

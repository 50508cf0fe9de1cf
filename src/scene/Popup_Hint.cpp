/*
 * Shows the hint line of the level on screen and reports the opening, the closing and a tap on the
 * line as interface events. The text is set anew at each Show, so it follows the level shown at
 * that moment.
 */
#include "scene/Popup_Hint.h"

#include "platform/Input.h"
#include "platform/ui/RectTransform.h"
#include "puzzles/LevelScreen.h"
#include "scene/GameManager.h"
#include "scene/Localization.h"

void Popup_Hint::Describe(platform::FieldTable<Popup_Hint>& t) {
    t.Base<PopupBase>();
    t.Field("textHint", &Popup_Hint::textHint);
}

void Popup_Hint::Show() {
    PopupBase::Show();
    GameManager* gm = GameManager::Instance.Get();
    // With no game manager or no shown level the label keeps the text it had; for level 7 the key
    // is Hint_Level_7.
    const LevelData* entry = gm ? gm->ShownLevel() : nullptr;
    if (entry && textHint) {
        textHint->text = Localization::Get("Hint_Level_" + std::to_string(entry->level));
    }
    InterfaceEvents::Report("hint_open");
}

void Popup_Hint::Close() {
    PopupBase::Close();
    InterfaceEvents::Report("hint_close");
}

void Popup_Hint::OnFrame() {
    // The hint line itself can be the answer: a tap that ends on it.
    const auto* rect =
        textHint ? textHint->gameObject().GetComponent<platform::RectTransform>() : nullptr;
    // The active test keeps a release from counting while the label or one of its parents is
    // switched off.
    if (rect && platform::Input::RawReleased() && textHint->gameObject().IsActiveInTree() &&
        rect->ScreenRect().Contains(platform::Input::mousePosition())) {
        InterfaceEvents::Report("hint_text");
    }
}

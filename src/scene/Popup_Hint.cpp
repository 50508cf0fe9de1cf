/*
 * Writes the hint line of the level on screen into the label each time the popup is shown; level
 * 12 uses the key Hint_Level_12. Without a game manager, a shown level or a label, the text stays
 * as it was.
 */
#include "scene/Popup_Hint.h"

#include "scene/GameManager.h"
#include "scene/Localization.h"

void Popup_Hint::Describe(platform::FieldTable<Popup_Hint>& t) {
    t.Base<PopupBase>();
    t.Field("textHint", &Popup_Hint::textHint);
}

void Popup_Hint::Show() {
    PopupBase::Show();
    GameManager* gm = GameManager::Instance.Get();
    const LevelData* entry = gm ? gm->ShownLevel() : nullptr;
    if (entry && textHint) {
        textHint->text = Localization::Get("Hint_Level_" + std::to_string(entry->level));
    }
}

/*
 * Lets the player pick a language and marks the button of the current one. SetLanguage writes the
 * choice into the save record first, then switches Localization and the scene, and last calls
 * ActiveButton, which reads the record back to find the button to mark.
 */
#include "scene/Popup_Language.h"

#include "core/DataManager.h"
#include "puzzles/LevelScreen.h"
#include "scene/GameSceneManager.h"
#include "scene/Localization.h"

void Popup_Language::Describe(platform::FieldTable<Popup_Language>& t) {
    t.Base<PopupBase>();
    t.Field("imgButtons", &Popup_Language::imgButtons);
    t.Field("number", &Popup_Language::number);
    t.Field("imageCurr", &Popup_Language::imageCurr);
    t.Field("imageNor", &Popup_Language::imageNor);
}

void Popup_Language::Show() {
    PopupBase::Show();
    ActiveButton();
}

void Popup_Language::ActiveButton() {
    // All buttons go back to the normal sprite first, so at most one carries the mark, whichever
    // had it before.
    for (auto& img : imgButtons) {
        if (img) {
            img->sprite = imageNor;
        }
    }
    const GameSave* s = DataManager::Record();
    if (!s) {
        return;
    }
    // number runs parallel to imgButtons: the position of a language in number is the position of
    // its button. With number {1, 0} and language 0 the second button is marked.
    auto at = static_cast<size_t>(GetNumberOfElement(static_cast<int32_t>(s->curLanguage)));
    if (at < imgButtons.size() && imgButtons[at]) {
        imgButtons[at]->sprite = imageCurr;
    }
}

int32_t Popup_Language::GetNumberOfElement(int32_t l) const {
    for (size_t i = 0; i < number.size(); ++i) {
        if (number[i] == l) {
            return static_cast<int32_t>(i);
        }
    }
    return 0;
}

void Popup_Language::SetLanguage(int32_t language) {
    PlayClick();
    // Not saved here: the next save stores it.
    if (GameSave* s = DataManager::Record()) {
        s->curLanguage = static_cast<Language>(language);
    }
    Localization::SetLanguage(static_cast<Language>(language));
    if (GameSceneManager* gsm = GameSceneManager::Instance) {
        gsm->ChangeLanguage();
    }
    ActiveButton();
    // In the order of the Language numbers.
    static const char* const codes[kLanguageCount] = {"en", "vi", "ko", "zh", "ru",
                                                      "it", "fr", "ja", "es", "de"};
    // The range test guards the index into codes; number 2 reports "ko", and a number outside the
    // table reports nothing.
    if (language >= 0 && language < kLanguageCount) {
        InterfaceEvents::Report("language", codes[language]);
    }
}

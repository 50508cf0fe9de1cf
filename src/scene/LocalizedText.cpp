/*
 * Writes the key's current text into the label; an empty key leaves the label's own text
 * untouched.
 */
#include "scene/LocalizedText.h"

#include "scene/Localization.h"

void LocalizedText::SetKey(const std::string& k) {
    key = k;
    Refresh();
}

void LocalizedText::Refresh() {
    if (key.empty()) {
        return;
    }
    if (auto* label = gameObject().GetComponent<platform::Text>()) {
        label->text = Localization::Get(key);
    }
}

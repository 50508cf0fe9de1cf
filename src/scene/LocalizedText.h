#pragma once
#include <string>

#include "platform/Reflect.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

// Shows the text of `key` in the label on its object, in the current language, and follows
// every language change.
class LocalizedText : public platform::Component {
public:
    std::string key;

    static void Describe(platform::FieldTable<LocalizedText>& t) {
        t.Field("key", &LocalizedText::key);
    }

    void SetKey(const std::string& k);
    void Refresh();

    void OnEnable() override { Refresh(); }
};

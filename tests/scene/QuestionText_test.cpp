#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"
#include "scene/Localization.h"
#include "support/GameTestHost.h"
#include "support/LineRules.h"

namespace {

class QuestionTextTest : public GameTest {
protected:
    // The lines the player sees: the label rendered in its own box at its own scale.
    std::vector<std::string> ShownLines(platform::Text& label) {
        for (const platform::UiItem& item : platform::CollectUi(world())) {
            if (item.graphic == &label) {
                label.Render(item.screen, item.pixelScale);
                return label.renderedLines();
            }
        }
        ADD_FAILURE() << "the question label is not drawn";
        return {};
    }
};

// Every question of the first forty levels, in every language, on the gameplay screen's own
// question label with the real fonts.
TEST_F(QuestionTextTest, QuestionsBreakAsTheirReadersExpect) {
    BootAt(0, 40);
    EnterLevel();
    platform::Text* question = scene()->questionText.Get();
    ASSERT_NE(question, nullptr);
    for (int l = 0; l < kLanguageCount; ++l) {
        const auto language = static_cast<Language>(l);
        save().curLanguage = language;
        Localization::SetLanguage(language);
        scene()->ChangeLanguage();
        Frames(1);
        for (int level = 1; level <= 40; ++level) {
            const std::string key = "Text_Level_" + std::to_string(level);
            if (level > 1) {
                question->text = Localization::Get(key);
            }
            ASSERT_EQ(question->text, Localization::Get(key));
            const std::vector<std::string> lines = ShownLines(*question);
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(line_rules::BadLine(lines, language), "") << key << " in language " << l;
        }
    }
}

}  // namespace

#include <gtest/gtest.h>

#include "platform/render/Sprite.h"
#include "platform/sdl/SdlBackends.h"
#include "platform/sdl/SdlTextRasterizer.h"
#include "platform/ui/Text.h"

namespace {

class SdlTextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { platform::sdl::InstallSdlBackends(false); }
};

TEST_F(SdlTextTest, EmojiSpritesAreColourAndUnknownOnesFail) {
    auto apple = platform::Sprite::LoadAsset("emoji:🍎");
    EXPECT_GE(apple->rect.width, 120);
    EXPECT_GE(apple->rect.height, 120);
    // Somewhere in the middle the apple is red, not white: the colour strike was used.
    const auto c = apple->texture->GetPixel(apple->rect.width / 2, apple->rect.height / 3);
    EXPECT_GT(c.r, 0.5f);
    EXPECT_LT(c.g, 0.5f);
    auto small = platform::Sprite::LoadAsset("emoji:🍎?size=64");
    EXPECT_EQ(small->rect.height, 64);
    EXPECT_THROW(platform::Sprite::LoadAsset("emoji:a"), std::runtime_error);
}

TEST_F(SdlTextTest, EachLanguageDrawsItsScriptWithItsFont) {
    struct Case {
        int language;
        const char* text;
        const char* font;
    } cases[] = {
        {0, "Which one?", "NotoSans-Regular"},     {1, "Cái nào nặng nhất?", "NotoSans-Regular"},
        {4, "Какой тяжелее?", "NotoSans-Regular"}, {7, "どれが重い？", "NotoSansCJK"},
        {2, "어느 것이 무거워요?", "NotoSansCJK"}, {3, "哪个最重？", "NotoSansCJK"},
    };
    auto r = platform::TextRasterizer::Get();
    ASSERT_TRUE(r);
    for (const Case& c : cases) {
        EXPECT_NE(platform::sdl::FontPath(c.language, false, nullptr).find(c.font),
                  std::string::npos);
        platform::Text label;
        label.text = c.text;
        label.fontSize = 40;
        platform::SetTextLanguage(c.language);
        auto tex = label.Render({0, 0, 600, 100}, 1);
        ASSERT_TRUE(tex) << c.text;
        // Count covered pixels: a font without the script draws nothing or empty boxes.
        int covered = 0;
        for (int y = 0; y < tex->height(); ++y) {
            for (int x = 0; x < tex->width(); ++x) {
                covered += tex->GetPixel(x, y).a > 0.5f;
            }
        }
        EXPECT_GT(covered, 300) << c.text;
    }
    int face = -1;
    platform::sdl::FontPath(2, true, &face);
    EXPECT_EQ(face, 1);
    platform::SetTextLanguage(0);
}

}  // namespace

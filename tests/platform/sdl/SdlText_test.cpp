#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/render/ShapeCache.h"
#include "platform/render/Sprite.h"
#include "platform/sdl/SdlBackends.h"
#include "platform/sdl/SdlTextRasterizer.h"
#include "platform/ui/Text.h"
#include "support/TempDir.h"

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

// A window showing 50 output pixels per unit: a drawn emoji at 100 px per unit is stored at
// half its size, a painted one at its own; both keep their authored size as sprites.
TEST_F(SdlTextTest, DrawnEmojiAreStoredAtTheSizeTheyAreShown) {
    platform::SetShapeOutputScale(50);
    auto drawn = platform::Sprite::LoadAsset("emoji:🍎?size=64");
    auto painted = platform::Sprite::LoadAsset("emoji:🍎?size=64", platform::AssetUse::Pixels);
    platform::SetShapeOutputScale(0);
    struct Case {
        const char* what;
        const platform::Sprite& sprite;
        int texH;
    } cases[] = {{"drawn", *drawn, 32}, {"painted", *painted, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.sprite.texture->height(), c.texH);
        EXPECT_EQ(c.sprite.texture->artHeight(), 64);
        EXPECT_EQ(c.sprite.rect.height, 64);
        EXPECT_EQ(c.sprite.rect.width, c.sprite.texture->artWidth());
    }
    EXPECT_FALSE(drawn->texture->keepPixels);
    EXPECT_TRUE(painted->texture->keepPixels);
    // Still the apple: red in the middle.
    const auto* t = drawn->texture.get();
    const uint8_t* mid = t->data() + (size_t(t->height() / 2) * t->width() + t->width() / 2) * 4;
    EXPECT_GT(mid[0], 128);
    EXPECT_LT(mid[1], 128);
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

int Covered(const platform::Texture2D& tex) {
    int covered = 0;
    for (int y = 0; y < tex.height(); ++y) {
        for (int x = 0; x < tex.width(); ++x) {
            covered += tex.GetPixel(x, y).a > 0.5f;
        }
    }
    return covered;
}

bool SamePixels(const platform::Texture2D& a, const platform::Texture2D& b) {
    if (a.width() != b.width() || a.height() != b.height()) {
        return false;
    }
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.GetPixel(x, y).a != b.GetPixel(x, y).a) {
                return false;
            }
        }
    }
    return true;
}

// The browser fetches a CJK face when its language first needs it (the fetch stands in here).
// Meanwhile a label in that language keeps what it showed, Latin labels draw, measuring falls
// back to the Latin face, and text that the face's small stand-in holds draws without a fetch
// (here the stand-in is NotoSans); once the face is here the label draws in it.
TEST_F(SdlTextTest, ALabelWaitsForAFaceFetchedOnDemand) {
    using platform::sdl::FontPath;
    const auto onDisk = platform::TextRasterizer::Get();
    const platform::Rect box{0, 0, 600, 100};
    platform::Text expected;
    expected.text = "どれが重い？";
    expected.fontLanguage = 7;
    const auto wanted = expected.Render(box, 1);
    ASSERT_TRUE(wanted);

    std::set<std::string> asked;
    bool arrived = false;
    platform::sdl::FontFiles files;
    files.locate = FontPath;
    files.here = [&](const std::string& path) {
        return arrived || path.find("CJK") == std::string::npos;
    };
    files.fetch = [&](const std::string& path) { asked.insert(path); };
    files.standIn = [](const std::string&) { return FontPath(0, false, nullptr); };
    auto fetching = std::make_shared<platform::sdl::SdlTextRasterizer>(files);
    platform::TextRasterizer::Install(fetching);
    platform::Text label, latin;
    label.text = "Which one?";
    latin.text = "Which one?";
    latin.fontLanguage = 0;
    const auto english = label.Render(box, 1);
    ASSERT_TRUE(english);

    platform::SetTextLanguage(7);
    platform::Text named;
    named.text = "Nihongo";
    EXPECT_TRUE(named.Render(box, 1)) << "the stand-in holds it";
    EXPECT_TRUE(asked.empty());
    label.text = expected.text;
    EXPECT_EQ(label.Render(box, 1), english) << "keeps the English text while the face comes";
    platform::Text fresh = expected;
    EXPECT_FALSE(fresh.Render(box, 1)) << "a new label waits";
    EXPECT_TRUE(latin.Render(box, 1));
    EXPECT_GT(fetching->MeasureWidth({7, false, 40}, "Which"), 0);
    EXPECT_EQ(asked, std::set<std::string>{FontPath(7, false, nullptr)});

    arrived = true;
    for (platform::Text* t : {&label, &fresh}) {
        const auto tex = t->Render(box, 1);
        ASSERT_TRUE(tex);
        EXPECT_GT(Covered(*tex), 300);
        EXPECT_TRUE(SamePixels(*tex, *wanted)) << "drawn in the Japanese face";
    }
    platform::TextRasterizer::Install(onDisk);
    platform::SetTextLanguage(0);
}

TEST(FontCheck, MissingFontNamesTheFileAndItsPackage) {
    namespace fs = std::filesystem;
    const std::string root = testing_support::MakeTempDir("quibble-fonts-");
    // Fonts are put in place one package at a time; each step names the next missing one.
    auto link = [&](const std::string& file) {
        const std::string rel = file.substr(std::string(platform::sdl::kFontRoot).size());
        fs::create_directories(fs::path(root + rel).parent_path());
        fs::create_symlink(file, root + rel);
    };
    using platform::sdl::FontPath;
    const struct {
        std::vector<std::string> add;
        const char *missing, *package;
    } steps[] = {
        {{}, "NotoSans-Regular.ttf", "fonts-noto-core"},
        {{FontPath(0, false, nullptr), FontPath(0, true, nullptr)},
         "NotoSansCJK-Regular.ttc",
         "fonts-noto-cjk"},
        {{FontPath(7, false, nullptr), FontPath(7, true, nullptr)},
         "NotoColorEmoji.ttf",
         "fonts-noto-color-emoji"},
    };
    for (const auto& step : steps) {
        for (const auto& file : step.add) {
            link(file);
        }
        try {
            platform::sdl::CheckFonts(root);
            ADD_FAILURE() << "no font missing, expected " << step.missing;
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(root), std::string::npos) << what;
            EXPECT_NE(what.find(step.missing), std::string::npos) << what;
            EXPECT_NE(what.find("install the Debian package " + std::string(step.package)),
                      std::string::npos)
                << what;
        }
    }
    EXPECT_NO_THROW(platform::sdl::CheckFonts());
    fs::remove_all(root);
}

}  // namespace

/*
 * Tests text layout and the label bitmaps made from it, with a fixed-width rasterizer in place of
 * real fonts. Some tests call platform::LayoutText directly with the fake; the others go through
 * Text::Render, which takes no rasterizer argument and so depends on the one the fixture
 * installed. The render counter is static and isn't reset here, so the caching test compares it
 * with a starting value.
 */
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include "platform/render/TextRasterizer.h"
#include "platform/ui/TextLayout.h"
#include "support/FixedWidthText.h"

namespace {

// Installs a new fake for each test and removes it afterwards, so its line count starts afresh.
// The language is set back to 0 because one test switches it to 7.
class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake = std::make_shared<FixedWidthText>();
        platform::TextRasterizer::Install(fake);
        platform::SetTextLanguage(0);
    }
    void TearDown() override { platform::TextRasterizer::Install(nullptr); }
    std::shared_ptr<FixedWidthText> fake;
};

// The box holds ten characters. "Which one is" would need 12, so "is" moves down and fills the
// second line exactly with "heavier". An empty line between two newlines is kept as a line of its
// own.
TEST_F(TextTest, WrapsAtSpacesAndBetweenCjkCharacters) {
    platform::TextLayoutInput in;
    in.font.pixelSize = 20;  // 10 px per character
    in.boxWidth = 100;
    in.boxHeight = 1000;
    in.text = "Which one is heavier today";
    auto lay = platform::LayoutText(*fake, in);
    EXPECT_EQ(lay.lines, (std::vector<std::string>{"Which one", "is heavier", "today"}));
    in.text = "どれが一番重いですか。";  // the last two lines share the text
    EXPECT_EQ(platform::LayoutText(*fake, in).lines,
              (std::vector<std::string>{"どれが一番", "重いですか。"}));
    in.text = "달걀을 몇 개 먹을까요?";  // Korean breaks at its spaces only
    EXPECT_EQ(platform::LayoutText(*fake, in).lines,
              (std::vector<std::string>{"달걀을 몇 개", "먹을까요?"}));
    in.text = "one\n\ntwo";
    EXPECT_EQ(platform::LayoutText(*fake, in).lines, (std::vector<std::string>{"one", "", "two"}));
}

// At 28 px a character is 14 px wide: "smallest apple" takes 196 of 200 px and two lines take 56
// of 60. At 29 px those words need 203 px, and a third line would be too high.
TEST_F(TextTest, BestFitShrinksToTheLargestSizeThatFits) {
    platform::TextLayoutInput in;
    in.font.pixelSize = 80;
    in.boxWidth = 200;
    in.boxHeight = 60;
    in.bestFit = true;
    in.minSize = 10;
    in.text = "tap the smallest apple";
    auto lay = platform::LayoutText(*fake, in);
    EXPECT_TRUE(lay.fits);
    for (size_t i = 0; i < lay.lines.size(); ++i) {
        EXPECT_LE(lay.widths[i], 200);
    }
    EXPECT_LE(lay.pixelSize * int(lay.lines.size()), 60);
    // One size up no longer fits.
    in.font.pixelSize = lay.pixelSize + 1;
    // With best fit still on, the layout could shrink the text again and report a fit.
    in.bestFit = false;
    EXPECT_FALSE(platform::LayoutText(*fake, in).fits);
}

TEST_F(TextTest, UnchangedLabelsRenderNoText) {
    platform::Text label;
    label.text = "Level 7";
    label.fontSize = 40;
    const platform::Rect box{0, 0, 300, 80};
    auto first = label.Render(box, 0.5f);
    ASSERT_TRUE(first);
    const uint64_t renders = platform::Text::RenderCount();
    // The fake's own count shows that no line was rasterized, even if the label's counter were
    // wrong.
    const int lines = fake->lines;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(label.Render(box, 0.5f), first);
    }
    label.color = {1, 0, 0, 1};  // a tint is applied when drawing, not rendered in
    EXPECT_EQ(label.Render(box, 0.5f), first);
    EXPECT_EQ(platform::Text::RenderCount(), renders);
    EXPECT_EQ(fake->lines, lines);

    label.text = "Level 8";
    EXPECT_NE(label.Render(box, 0.5f), first);
    platform::SetTextLanguage(7);  // Japanese switches the font
    label.Render(box, 0.5f);
    label.Render({0, 0, 300, 90}, 0.5f);
    // Three renders: the new text, the new language and the box height of 90.
    EXPECT_EQ(platform::Text::RenderCount(), renders + 3);

    // A copy of a template never shares the original's bitmap.
    platform::Text copy(label);
    copy.text = "Other";
    copy.Render(box, 0.5f);
    // The label's bitmap for this box is still held from before the copy was made, so both calls
    // reuse it and the count below rises by one, for the copy alone.
    EXPECT_EQ(label.Render({0, 0, 300, 90}, 0.5f), label.Render({0, 0, 300, 90}, 0.5f));
    EXPECT_EQ(platform::Text::RenderCount(), renders + 4);
}

TEST_F(TextTest, AlignmentPlacesTheLineInTheBox) {
    platform::Text label;
    label.text = "ab";  // 2 chars at 20 px: 20 px wide, 20 high
    label.fontSize = 20;
    label.alignment = platform::TextAnchor::LowerRight;
    auto tex = label.Render({0, 0, 100, 50}, 1);
    ASSERT_TRUE(tex);
    // Bottom-up pixel coordinates: the text fills x 80..99, y 0..19.
    EXPECT_EQ(tex->GetPixel(85, 5).a, 1.0f);
    // The two clear samples lie left of the text and above it, so a line placed at the left or the
    // top would fail.
    EXPECT_EQ(tex->GetPixel(75, 5).a, 0.0f);
    EXPECT_EQ(tex->GetPixel(85, 25).a, 0.0f);
}

}  // namespace

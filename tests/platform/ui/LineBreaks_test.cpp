/*
 * Checks where text wraps, by laying out real sentences in boxes of a given width and comparing
 * the complete list of lines. A table row passes through ExpectBreaks to Broken, which feeds it to
 * platform::LayoutText with a measurer of fixed character width, so a limit in pixels becomes a
 * limit in characters. The expected strings are thus independent of real fonts, and a slash in
 * them marks a break. Spaces at a break belong to neither line.
 */
#include "platform/ui/LineBreaks.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/TextLayout.h"
#include "support/FixedWidthText.h"

namespace {

// The lines of `text` in a box `chars` code points wide, joined by "/".
std::string Broken(const std::string& text, int chars) {
    FixedWidthText fixed;
    platform::TextLayoutInput in;
    in.text = text;
    in.font.pixelSize = 20;  // 10 px per code point
    // With 10 px per code point, 14 characters give a 140 px box. The height leaves room for 500
    // lines of 20 px, so width alone decides the breaks.
    in.boxWidth = float(chars * 10);
    in.boxHeight = 10000;
    std::string out;
    for (const std::string& line : platform::LayoutText(fixed, in).lines) {
        out += (out.empty() ? "" : "/") + line;
    }
    return out;
}

struct Case {
    const char* text;
    int chars;
    const char* lines;
};

void ExpectBreaks(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // A failed row doesn't stop the loop, so the message has to name the text and width.
        EXPECT_EQ(Broken(c.text, c.chars), c.lines) << c.text << " in " << c.chars;
    }
}

// Closing marks may not start a line. In the 9-wide Chinese row 铁 would fill the ninth cell and
// push ， to the next line, so 铁 moves down with it. In the 3-wide row 言って would fit but leave ね
// alone, hence 言っ/てね.
TEST(LineBreaks, JapaneseAndChineseKeepKinsoku) {
    ExpectBreaks({
        {"羽毛1トンと鉄1キロ、重いのはどっち？タップしてね！", 8,
         "羽毛1トンと鉄/1キロ、/重いのはどっち？/タップしてね！"},
        {"羽毛1トンと鉄1キロ、重いのはどっち？タップしてね！", 16,
         "羽毛1トンと鉄1キロ、/重いのはどっち？タップしてね！"},
        {"羽毛1トンと鉄1キロ、重いのはどっち？タップしてね！", 20,
         "羽毛1トンと鉄1キロ、重いのはどっち？/タップしてね！"},
        {"羽毛1トンと鉄1キロ、重いのはどっち？タップしてね！", 21,
         "羽毛1トンと鉄1キロ、重いのはどっち？/タップしてね！"},
        {"おサルさんはおなかペコペコ。バナナを食べさせてあげて！", 15,
         "おサルさんはおなかペコペコ。/バナナを食べさせてあげて！"},
        {"おサルさんはおなかペコペコ。バナナを食べさせてあげて！", 16,
         "おサルさんはおなかペコペコ。/バナナを食べさせてあげて！"},
        {"おサルさんはおなかペコペコ。バナナを食べさせてあげて！", 11,
         "おサルさんはおなか/ペコペコ。バナナを食べ/させてあげて！"},
        {"つりに行こう！つり針が魚の真上に来たらタップ！", 11,
         "つりに行こう！/つり針が魚の真上に来た/らタップ！"},
        {"「りんご」と言ってね", 3, "「りん/ご」と/言っ/てね"},
        {"一吨羽毛和一公斤铁，哪个更重？点一下！", 9, "一吨羽毛和一公斤/铁，哪个更重？/点一下！"},
        {"一吨羽毛和一公斤铁，哪个更重？点一下！", 14, "一吨羽毛和一公斤铁，/哪个更重？点一下！"},
        {"农夫有17只羊。除了9只以外都跑掉了。还剩几只？", 9,
         "农夫有17只羊。/除了9只以外都跑掉/了。还剩几只？"},
        {"キリンはおなかがぺこぺこ。ごはんをあげよう！", 14,
         "キリンはおなかがぺこぺこ。/ごはんをあげよう！"},  // not "ごは/ん"
        {"去钓鱼吧！鱼钩正好在鱼上方时点一下。", 12, "去钓鱼吧！鱼钩正好在鱼上/方时点一下。"},
    });
}

// A line may be exactly full: the first one here has 14 characters. 바나나를 먹게 stops at 7 of 12,
// because a space and 도와주세요! would make 14 and the word can't be split.
TEST(LineBreaks, KoreanBreaksAtSpaces) {
    ExpectBreaks({
        {"깃털 1톤과 쇠 1킬로그램 중 어느 쪽이 더 무거울까요? 눌러 보세요!", 14,
         "깃털 1톤과 쇠 1킬로그램/중 어느 쪽이 더/무거울까요? 눌러 보세요!"},
        {"원숭이가 배고파요. 바나나를 먹게 도와주세요!", 12,
         "원숭이가 배고파요./바나나를 먹게/도와주세요!"},
    });
}

// "Рыбалка! Крючок над рыбой" is exactly 25 wide, but the dash would then open the next line, so
// the word before it moves too. Likewise "pommes as-tu" fits in 13, yet as-tu goes down to keep
// its question mark.
TEST(LineBreaks, DashesAndOneLetterWordsStayWithTheirNeighbours) {
    ExpectBreaks({
        {"Только одно из них — не птица. Какое?", 24, "Только одно из них —/не птица. Какое?"},
        {"Рыбалка! Крючок над рыбой — жми!", 25, "Рыбалка! Крючок над/рыбой — жми!"},
        {"Летучая мышь — зверь. А пингвин — птица. Просто не летает!", 16,
         "Летучая мышь —/зверь./А пингвин —/птица. Просто/не летает!"},
        {"Летучая мышь — зверь. А пингвин — птица. Просто не летает!", 24,
         "Летучая мышь — зверь./А пингвин — птица./Просто не летает!"},
        {"У фермера 17 овец. Убежали все — кроме 9. Сколько овец осталось?", 30,
         "У фермера 17 овец./Убежали все — кроме 9./Сколько овец осталось?"},
        {"Qu'est-ce qui est le plus lourd : une tonne de plumes ou un kilo de fer ? Touche-le !",
         25,
         "Qu'est-ce qui est le plus/lourd : une tonne de/plumes ou un kilo de/fer ? Touche-le !"},
        {"Qu'est-ce qui est le plus lourd : une tonne de plumes ou un kilo de fer ? Touche-le !",
         29,
         "Qu'est-ce qui est le/plus lourd : une tonne/de plumes ou un kilo/de fer ? Touche-le !"},
        {"Il y a 3 pommes. Tu en prends 2. Combien de pommes as-tu ?", 13,
         "Il y a 3/pommes. Tu en/prends 2./Combien de/pommes/as-tu ?"},
        {"Cá mà ở trên cây? Nó phải ở dưới biển chứ!", 11,
         "Cá mà/ở trên cây?/Nó phải/ở dưới/biển chứ!"},
        {"Có 3 quả táo. Bạn lấy đi 2 quả. Bạn có bao nhiêu quả táo?", 20,
         "Có 3 quả táo. Bạn/lấy đi 2 quả. Bạn có/bao nhiêu quả táo?"},
        {"Quibble · house banner · new puzzles every week", 22,
         "Quibble · house/banner · new puzzles/every week"},
        {"¡Sí! Te llevaste 2 y por eso tienes 2.", 19, "¡Sí! Te llevaste 2/y por eso tienes 2."},
    });
}

// Filling greedily, "A ton is a ton. Even of" takes 23 of 24 cells and strands "feathers!"; the
// break moves back to the sentence end.
TEST(LineBreaks, ALoneLastWordTakesANeighbour) {
    ExpectBreaks({
        {"A ton is a ton. Even of feathers!", 24, "A ton is a ton./Even of feathers!"},
        {"This game looks like a draw. Draw the winning line!", 24,
         "This game looks/like a draw. Draw/the winning line!"},
        {"Something in this picture is in the wrong place. Find it with the magnifier!", 24,
         "Something in this/picture is in the/wrong place. Find it/with the magnifier!"},
        {"Which one is heavier today", 10, "Which one/is heavier/today"},  // nothing better fits
    });
}

}  // namespace

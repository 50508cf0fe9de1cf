// "Tap the biggest number" answers on the level badge: at its own place in the play order (58)
// the badge's number beats every card; played first under a remote order, the badge reads 1
// and the biggest card (38) answers instead.
#include <memory>
#include <string>

#include "core/RemoteConfig.h"
#include "puzzles/GameplayBase.h"
#include "support/GameTestHost.h"

namespace {

class BiggestNumber : public GameTest {
protected:
    // The real level 58 in a catalogue of 60, played at the level counter, under `order`.
    void PlayUnder(const std::string& order, int counter) {
        BootAt(counter, 60, [&](GameManager& g) {
            RemoteConfig::CONFIG->levelOrder = order;
            std::vector<LevelData> levels = TestCatalogue(60);
            levels[57].prefabs = {"levels/level_58.json", nullptr};
            g.SetCatalogue(levels);
        });
        EnterLevel();
        ASSERT_EQ(scene()->curGameplay->gameObject().name, "Level_58");
        Seconds(0.5f);  // past the start's input block
    }
    bool Won() { return scene()->curGameplay->HasWon(); }
    // The level number's place on the badge and the card of 38, in world units.
    static constexpr float kBadgeX = -3.4f, kBadgeY = 8.16f, kCardX = 2.0f, kCardY = -0.6f;
};

TEST_F(BiggestNumber, PlayedFirstTheBiggestCardAnswersNotTheBadge) {
    PlayUnder("58", 0);
    EXPECT_EQ(scene()->levelText->text, "1");
    Tap(kBadgeX, kBadgeY);
    Seconds(0.7f);
    EXPECT_FALSE(Won());
    Tap(kCardX, kCardY);
    EXPECT_TRUE(Won());
}

TEST_F(BiggestNumber, AtItsOwnPlaceTheBadgeAnswersNotTheCard) {
    std::string order;
    for (int n = 1; n <= 60; ++n) {
        order += (order.empty() ? "" : ",") + std::to_string(n);
    }
    PlayUnder(order, 57);
    EXPECT_EQ(scene()->levelText->text, "58");
    Tap(kCardX, kCardY);
    Seconds(0.7f);
    EXPECT_FALSE(Won());
    Tap(kBadgeX, kBadgeY);
    EXPECT_TRUE(Won());
}

}  // namespace

// The win sequence of the puzzle base on the real gameplay scene: what it switches, in which
// order its two delayed steps run, and what it reports.
#include <chrono>

#include "platform/anim/Animator.h"
#include "platform/store/Journal.h"
#include "scene/Popup_Endgame.h"
#include "services/FirebaseManager.h"
#include "support/GameTestHost.h"
#include "support/WaitUntil.h"
#include "telemetry/OstrelSdk.h"

namespace {

// Sits on the success visual and notes, when it is switched on, whether the end-of-level popup
// had been asked for already.
class OrderProbe : public platform::Component {
public:
    static void Describe(platform::FieldTable<OrderProbe>&) {}
    void OnEnable() override {
        ++shown;
        popupFirst = GameSceneManager::Instance && GameSceneManager::Instance->popup_Endgame;
    }
    static inline int shown = 0;
    static inline bool popupFirst = false;
};

class WinSequenceTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        RegisterTestComponent<OrderProbe>("OrderProbe");
        OrderProbe::shown = 0;
        OrderProbe::popupFirst = false;
    }
    // Enters the level at `counter` and gives its puzzle a hidden success visual.
    GameplayBase* Enter(int counter, float timeTick, float timePopupWin, bool withVisual = true) {
        BootAt(counter);
        EnterLevel();
        GameplayBase* puzzle = scene()->curGameplay.Get();
        puzzle->timeTick = timeTick;
        puzzle->timePopupWin = timePopupWin;
        if (withVisual) {
            platform::GameObject* visual = world().CreateObject("Success", &puzzle->transform());
            visual->SetActive(false);
            visual->AddComponent<OrderProbe>();
            puzzle->objectTrue = visual;
        }
        Seconds(0.4f);  // past the start block
        return puzzle;
    }
    bool PopupOpen() { return scene()->popup_Endgame && scene()->popup_Endgame->isOpened; }
    // The "log_play" reports as (level, state), in order.
    static std::vector<std::pair<int, std::string>> PlayReports() {
        std::vector<std::pair<int, std::string>> out;
        for (const auto& row : platform::Journal::Main().Rows()) {
            if (row.name == "log_play") {
                out.emplace_back(row.params["level"].get<int>(),
                                 row.params["state"].get<std::string>());
            }
        }
        return out;
    }
    static int AnalyticsEvents(const std::string& name) {
        int n = 0;
        for (const auto& row : platform::Journal::Main().Rows("analytics")) {
            n += row.name == name;
        }
        return n;
    }
};

TEST_F(WinSequenceTest, DelayedStepsRunInQueueOrder) {
    struct Case {
        float timeTick, timePopupWin;
        bool popupFirst;
    };
    // Equal delays and both 0 keep queuing order (visual first); a longer tick comes later.
    for (const Case& k :
         std::vector<Case>{{0.5f, 0.5f, false}, {0, 0, false}, {0.6f, 0.2f, true}}) {
        GameplayBase* puzzle = Enter(0, k.timeTick, k.timePopupWin);
        puzzle->Win();
        ASSERT_TRUE(Until([&] { return OrderProbe::shown == 1 && PopupOpen(); }, 1.0f))
            << k.timeTick << " " << k.timePopupWin;
        EXPECT_EQ(OrderProbe::popupFirst, k.popupFirst) << k.timeTick << " " << k.timePopupWin;
        OrderProbe::shown = 0;
    }
}

TEST_F(WinSequenceTest, WinFreezesHidesBlocksAndReports) {
    GameplayBase* puzzle = Enter(4, 0.3f, 0.8f, false);
    // Analytics events count once FirebaseManager's start-up on its worker thread has ended.
    ASSERT_TRUE(
        testing_support::WaitUntil([] { return FirebaseManager::firebaseInitialized.load(); },
                                   std::chrono::seconds(5), [&] { Frames(1); }));
    auto* animator = puzzle->gameObject().AddComponent<platform::Animator>();
    animator->SetEnabled(false);
    puzzle->animator = animator;
    puzzle->hint->SetActive(true);
    scene()->hand->SetActive(true);
    puzzle->Win();
    EXPECT_TRUE(scene()->isFinish);
    EXPECT_FALSE(puzzle->hint->IsActiveSelf());
    EXPECT_FALSE(scene()->hand->IsActiveSelf());
    EXPECT_TRUE(animator->enabled());
    EXPECT_TRUE(scene()->blockInput->IsActiveSelf());
    Seconds(0.7f);
    EXPECT_FALSE(PopupOpen());
    EXPECT_TRUE(scene()->blockInput->IsActiveSelf());  // blocked for timePopupWin
    Seconds(0.2f);
    EXPECT_TRUE(PopupOpen());
    EXPECT_FALSE(scene()->blockInput->IsActiveSelf());
    EXPECT_EQ(AnalyticsEvents("level_win"), 1);
    // The start of the level at index 4 reported 5; its win reports the index itself.
    using Ostrel::GameLoggerLevelPlayState;
    EXPECT_EQ(PlayReports(), (std::vector<std::pair<int, std::string>>{
                                 {5, Ostrel::ToText(GameLoggerLevelPlayState::PLAY)},
                                 {4, Ostrel::ToText(GameLoggerLevelPlayState::WIN)}}));
}

TEST_F(WinSequenceTest, LevelWithoutAnimatorOrVisualStillEndsTheLevel) {
    GameplayBase* puzzle = Enter(0, 0, 0, false);
    ASSERT_FALSE(puzzle->animator);
    ASSERT_FALSE(puzzle->objectTrue);
    puzzle->hint->SetActive(true);
    puzzle->Win();
    EXPECT_FALSE(puzzle->hint->IsActiveSelf());
    EXPECT_TRUE(scene()->isFinish);
    EXPECT_TRUE(Until([&] { return PopupOpen(); }, 0.2f));
    EXPECT_EQ(save().level, 1);  // the end popup advanced the counter
}

}  // namespace

/*
 * Runs one visit to a level: OnCreate registers the controller, OnStart builds the level, and the
 * button handlers respond until a level step loads the gameplay scene again. The save record's
 * level index decides whether the hint is free, while GameManager supplies the catalogue and the
 * popup templates. Popups go through OpenPopup, which creates one on first use and keeps it for
 * later openings. Delayed work runs in CounterHelper actions, tweens and one routine; callbacks
 * that touch scene objects hold an ObjectRef and look it up again when they fire, because the
 * scene may have been replaced by then.
 */
#include "scene/GameSceneManager.h"

#include <cmath>
#include <string>

#include "core/CounterHelper.h"
#include "core/DataManager.h"
#include "core/RemoteConfig.h"
#include "core/SceneNames.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "platform/ui/RectTransform.h"
#include "puzzles/GameplayBase.h"
#include "puzzles/PuzzleRandom.h"
#include "scene/GameManager.h"
#include "scene/Localization.h"
#include "scene/LocalizedText.h"
#include "scene/Popup_Endgame.h"
#include "scene/Popup_Hint.h"
#include "scene/Popup_Language.h"
#include "scene/Popup_Setting.h"
#include "scene/SoundManager.h"
#include "services/FirebaseManager.h"
#include "services/MaxManager.h"
#include "telemetry/OstrelSdk.h"

namespace {
// The level index in the save record, counted from zero; code that needs the player's number adds
// 1. Without a record it reads as 0, the first level.
int32_t Counter() {
    const GameSave* s = DataManager::Record();
    return s ? s->level : 0;
}
// Compares the one-based number in 64 bits, so adding 1 cannot overflow. With the fallback of 3,
// indexes 0 and 1 are free (1 < 3, 2 < 3) and index 2 is not, since 3 < 3 fails.
bool HintIsFree() {
    const RemoteConfig* rc = RemoteConfig::CONFIG.get();
    int64_t notFree = rc ? rc->levelNotFreeReward : 3;
    return int64_t{Counter()} + 1 < notFree;
}
void SetActive(const platform::ObjectRef<platform::GameObject>& ref, bool active) {
    if (platform::GameObject* go = ref.Get()) {
        go->SetActive(active);
    }
}
// Activation is allowed at once, so the new scene takes over as soon as it is loaded; the loading
// scene holds the same permission back for a timer.
void LoadGameplayInBackground() {
    platform::World::Current()
        .LoadSceneInBackground(ToString(Scene::GameplayScene))
        ->AllowActivation();
}
// The record is saved before the scene reloads.
void StepLevel(DataManager::Step step) {
    GameManager* gm = GameManager::Instance.Get();
    // The catalogue size is passed along for the step, so without a GameManager nothing happens. A
    // false result leaves the current scene running.
    if (gm && DataManager::StepLevel(step, static_cast<int32_t>(gm->levels.size()))) {
        LoadGameplayInBackground();
    }
}
}  // namespace

// curGameplay and the four popup references are not registered, because ShowUI and OpenPopup fill
// them at run time. hand is registered, but ShowUI overwrites it.
void GameSceneManager::Describe(platform::FieldTable<GameSceneManager>& t) {
    t.Field("gameplay", &GameSceneManager::gameplay);
    t.Field("blockInput", &GameSceneManager::blockInput);
    t.Field("questionText", &GameSceneManager::questionText);
    t.Field("formCanvas", &GameSceneManager::formCanvas);
    t.Field("popupCanvas", &GameSceneManager::popupCanvas);
    t.Field("loadingCanvas", &GameSceneManager::loadingCanvas);
    t.Field("levelText", &GameSceneManager::levelText);
    t.Field("buttonHintFree", &GameSceneManager::buttonHintFree);
    t.Field("buttonHintAds", &GameSceneManager::buttonHintAds);
    t.Field("buttonPre", &GameSceneManager::buttonPre);
    t.Field("buttonNext", &GameSceneManager::buttonNext);
    t.Field("hand", &GameSceneManager::hand);
    t.Field("handFree", &GameSceneManager::handFree);
    t.Field("handAds", &GameSceneManager::handAds);
    t.Field("noVideoNotice", &GameSceneManager::noVideoNotice);
    t.Field("wrongQuip", &GameSceneManager::wrongQuip);
    t.Field("wrongQuipText", &GameSceneManager::wrongQuipText);
}

void GameSceneManager::OnCreate() {
    Instance = this;
    LevelScreen::current = this;
    if (!DataManager::Instance) {
        // Not started through the loading scene: boot first, it comes back here.
        sentToLoading_ = true;
        platform::World::Current().LoadScene(ToString(Scene::LoadingScene));
    }
}

void GameSceneManager::OnDestroy() {
    // Clears the pointer only while it still names this controller: if the next scene's controller
    // has already registered itself, wiping it would cut that one off.
    if (LevelScreen::current == this) {
        LevelScreen::current = nullptr;
    }
}

void GameSceneManager::OnStart() {
    GameManager* gm = GameManager::Instance.Get();
    if (sentToLoading_ || !gm || !DataManager::Record()) {
        // The loading scene replaces this one at the next frame.
        return;
    }
    // The flag belongs to the class, not to this scene, and is set even after a failed check, so
    // later gameplay scenes do not validate again.
    if (!GameManager::isLoadRemote) {
        try {
            gm->ValidateData();
        } catch (const std::exception& e) {
            platform::Log::Error(std::string("GameSceneManager: ") + e.what() +
                                 "; the levels keep their authored order");
        }
        GameManager::isLoadRemote = true;
    }
    BlockInput(0.3f);
    DataManager::Record()->isNew = false;
    ShowUI();
    // A marketing build gets neither the banner nor the pointing hand.
    if (!gm->isBuildMarketing) {
        const RemoteConfig* rc = RemoteConfig::CONFIG.get();
        // Compares the zero-based index, unlike HintIsFree: a threshold of 2 first shows the
        // banner at index 2, the third level.
        if (rc && int64_t{Counter()} >= rc->levelStartShowBanner && MaxManager::Instance) {
            MaxManager::Instance->ShowBanner();
        }
        StartRoutine(HandRoutine());
    }
}

void GameSceneManager::ShowUI() {
    GameManager* gm = GameManager::Instance.Get();
    if (!gm) {
        return;
    }
    // The position in the catalogue and the entry's own level number are separate values: position
    // 4 is displayed as 5, while the question text is looked up by entry->level.
    const int32_t shown = gm->ShownPosition();
    if (const LevelData* entry = gm->LevelAt(shown)) {
        SetQuestion(entry->level);
        if (auto* l = levelText.Get()) {
            l->text = std::to_string(shown + 1);
        }
        // Called before the template is instantiated, so it has already run when the puzzle's own
        // code starts.
        puzzle_random::LevelBuilt();
        curGameplay = entry->prefabs.Instantiate(nullptr);
        // A missing template is logged and the rest of the screen is still set up, so users of
        // curGameplay must test it first.
        if (!curGameplay) {
            platform::Log::Error("GameSceneManager: level " + std::to_string(entry->level) +
                                 " has no puzzle template");
        }
    } else {
        platform::Log::Error("GameSceneManager: the level catalogue is empty");
    }
    const bool free = HintIsFree();
    SetActive(buttonHintFree, free);
    SetActive(buttonHintAds, !free);
    SetActive(buttonPre, gm->isBuildMarketing);
    SetActive(buttonNext, gm->isBuildMarketing);
    FirebaseManager::Log("level_start");
    // The index is reported as a one-based number, so index 4 goes out as 5; the saturating
    // increment keeps the largest index from overflowing.
    Ostrel::OstrelSdk::LogPlay(0, platform::SaturatedIncrement(Counter()),
                               Ostrel::GameLoggerLevelPlayState::PLAY);
    // Picks the hand that belongs to the visible hint button, so HandRoutine and Hand() need not
    // know which form is in use.
    hand = free ? handFree : handAds;
}

void GameSceneManager::BlockInput(float timeBlock) {
    SetActive(blockInput, true);
    // The action captures a copy of the reference instead of this controller. If the scene is gone
    // when the timer fires, SetActive finds no object and does nothing.
    platform::ObjectRef<platform::GameObject> blocker = blockInput;
    CounterHelper::Instance()->QueueAction(
        timeBlock, [blocker] { SetActive(blocker, false); }, 1);
}

void GameSceneManager::RevealHint() {
    // Set on the free path and on the paid path alike; BtnHint tests it first, so later presses
    // reopen the hint without another ad.
    hintRevealed_ = true;
    if (GameplayBase* puzzle = curGameplay.Get()) {
        SetActive(puzzle->hint, true);
    }
    ShowPopupHint();
}

void GameSceneManager::ShowNoVideoNotice() {
    constexpr float kNoticeSeconds = 2.5f;
    SetActive(noVideoNotice, true);
    platform::ObjectRef<platform::GameObject> notice = noVideoNotice;
    CounterHelper::Instance()->QueueAction(
        kNoticeSeconds, [notice] { SetActive(notice, false); }, 1);
}

void GameSceneManager::BtnHint() {
    BlockInput(0.3f);
    PlayClick();
    GameManager* gm = GameManager::Instance.Get();
    // A hint paid for once stays paid for until the level ends.
    if (hintRevealed_ || HintIsFree() || (gm && gm->isBuildMarketing)) {
        RevealHint();
        return;
    }
    // The reward may arrive after this scene has been replaced, so the callback goes through a
    // reference and drops the reward if the controller no longer exists.
    platform::ObjectRef<GameSceneManager> self(this);
    MaxManager* ads = MaxManager::Instance.Get();
    // A true result does not open the hint by itself; only the reward callback does. With no ad
    // manager, or on a false result, the player sees the notice instead.
    const bool shown = ads && ads->ShowRewardedAd(
                                  "Reward Hint",
                                  [self] {
                                      if (GameSceneManager* g = self.Get()) {
                                          g->RevealHint();
                                      }
                                  },
                                  nullptr);
    if (!shown) {
        ShowNoVideoNotice();
    }
}

void GameSceneManager::BtnSetting() {
    BlockInput(0.1f);
    PlayClick();
    ShowPopupSetting();
}

void GameSceneManager::NextLevel() {
    BlockInput(0.3f);
    StepLevel(DataManager::Step::Next);
}

void GameSceneManager::PreLevel() {
    BlockInput(0.3f);
    StepLevel(DataManager::Step::Previous);
}

void GameSceneManager::ChangeLanguage() {
    GameManager* gm = GameManager::Instance.Get();
    const LevelData* entry = gm ? gm->LevelAt(Counter()) : nullptr;
    if (entry) {
        SetQuestion(entry->level);
    }
}

// Opens a popup of type P, which must derive from PopupBase. The first call instantiates the
// template under popupCanvas and stores it in field; later calls reuse that object. If no object
// can be made, the error is logged and field stays empty, so the next call tries again.
template <class P>
void GameSceneManager::OpenPopup(platform::ObjectRef<P>& field,
                                 const platform::PrototypeRef<P>& prefab) {
    if (!field) {
        platform::Transform* parent = popupCanvas ? &popupCanvas->transform() : nullptr;
        field = prefab.Instantiate(parent);
        if (!field) {
            platform::Log::Error("GameSceneManager: no popup template \"" + prefab.path + "\"");
            return;
        }
    }
    P* popup = field.Get();
    popup->transform().localScale = platform::Vec3(1, 1, 1);
    // Moves a reused popup behind its siblings in child order, so the order follows the latest
    // opening and not the order of creation.
    popup->transform().SetAsLastSibling();
    // Switched off first so that Show starts from the same inactive state for a new popup and a
    // reused one.
    popup->gameObject().SetActive(false);
    popup->Show();
    // Adds one entry per opening, so a reopened popup appears more than once. IsOpenPopUp only
    // looks for one open entry, so repeats do not change its answer.
    popupList.emplace_back(popup);
}

void GameSceneManager::ShowPopupSetting() {
    if (GameManager* gm = GameManager::Instance.Get()) {
        OpenPopup(popupSettings, gm->popupSetting);
    }
}

void GameSceneManager::ShowPopupHint() {
    if (GameManager* gm = GameManager::Instance.Get()) {
        OpenPopup(popupHint, gm->popupHint);
    }
}

void GameSceneManager::ShowPopupEndGame() {
    if (GameManager* gm = GameManager::Instance.Get()) {
        OpenPopup(popup_Endgame, gm->popup_Endgame);
    }
}

void GameSceneManager::ShowPopupLanguage() {
    if (GameManager* gm = GameManager::Instance.Get()) {
        OpenPopup(popupLanguage, gm->popup_Language);
    }
}

bool GameSceneManager::IsOpenPopUp() const {
    for (const auto& p : popupList) {
        if (const PopupBase* popup = p.Get(); popup && popup->isOpened) {
            return true;
        }
    }
    return false;
}

// The same one-based number that ShowUI writes into levelText, or 0 when there is no GameManager.
int GameSceneManager::ShownLevelNumber() const {
    const GameManager* gm = GameManager::Instance.Get();
    return gm ? gm->ShownPosition() + 1 : 0;
}

// Resolves the part to an object, then tests its screen rectangle. A missing label, parent or
// RectTransform gives false, and so does a part that is inactive in the tree, so hidden parts do
// not take taps.
bool GameSceneManager::ScreenPartContains(ScreenPart part, platform::Vec2 screenPoint) const {
    const platform::GameObject* object = nullptr;
    switch (part) {
        case ScreenPart::None:
            break;
        case ScreenPart::LevelNumber:
            object = levelText ? &levelText->gameObject() : nullptr;
            break;
        case ScreenPart::LevelBadge:
            // The badge is the number's card: the level text's parent.
            if (levelText) {
                const platform::Transform* up = levelText->gameObject().transform().parent();
                object = up ? &up->gameObject() : nullptr;
            }
            break;
        case ScreenPart::Question:
            object = questionText ? &questionText->gameObject() : nullptr;
            break;
    }
    const auto* rect = object ? object->GetComponent<platform::RectTransform>() : nullptr;
    return rect && object->IsActiveInTree() && rect->ScreenRect().Contains(screenPoint);
}

// Level 7 reads the key Text_Level_7. ShowAll brings back any piece hidden by LiftFromQuestion,
// and the raised revision tells callers of QuestionRevision that the text was set again.
void GameSceneManager::SetQuestion(int level) {
    if (platform::Text* q = questionText.Get()) {
        q->text = Localization::Get("Text_Level_" + std::to_string(level));
        q->ShowAll();
        ++questionRevision_;
    }
}

// Finds the localized piece inside the question, hides it there and hands its text, place and look
// to the caller. On false, out is left untouched.
bool GameSceneManager::LiftFromQuestion(const std::string& key, LiftedPiece& out) {
    platform::Text* q = questionText.Get();
    const auto* rect = q ? q->gameObject().GetComponent<platform::RectTransform>() : nullptr;
    if (!rect) {
        return false;
    }
    // Undoes an earlier lift before searching, so at most one piece is hidden at a time. This
    // stays in effect even if the new piece is not found.
    q->ShowAll();
    const std::string piece = Localization::Get(key);
    // An empty piece has to be ruled out here, because find would report it at position 0. When
    // the piece occurs twice, the first occurrence is lifted.
    const size_t at = piece.empty() ? std::string::npos : q->text.find(piece);
    const float scale = rect->ScreenScale();
    platform::TextSpan span;
    // The scale test also protects the division further down. The span is measured before it is
    // hidden.
    if (at == std::string::npos || scale <= 0 ||
        !q->Span(at, at + piece.size(), rect->ScreenRect(), scale, span)) {
        return false;
    }
    q->HideSpan(at, at + piece.size());
    // Converts the size on screen back to the label's own units: 60 pixels at a scale of 1.5 give
    // 40.
    out = {piece, span.screen, static_cast<int>(std::lround(span.pixelSize / scale)), q->color,
           q->bold};
    return true;
}

void GameSceneManager::PlayWrong() {
    GameManager* gm = GameManager::Instance.Get();
    // Each link may be missing; the sound is then skipped, but the quip still appears.
    SoundManager* sm = gm ? gm->soundManager.Get() : nullptr;
    if (SoundObjects* wrong = sm ? sm->soundWrong.Get() : nullptr) {
        wrong->PlaySound(0, -1);
    }
    ShowWrongQuip();
}

void GameSceneManager::ShowWrongQuip() {
    // Said in turn, so that two misses in a row do not get the same line.
    constexpr int kQuips = 8;
    constexpr float kQuipSeconds = 1.4f;
    platform::GameObject* quip = wrongQuip.Get();
    if (!quip) {
        return;
    }
    // The first miss takes Quip_Wrong_0, the eighth Quip_Wrong_7, and the ninth (said = 8) wraps
    // round to Quip_Wrong_0.
    const int said = wrongCount_++;
    if (LocalizedText* text = wrongQuipText.Get()) {
        text->SetKey("Quip_Wrong_" + std::to_string(said % kQuips));
    }
    quip->SetActive(true);
    // The owl pops in with a little overshoot.
    platform::ObjectRef<platform::GameObject> ref(quip);
    platform::Tween::Start(
        0.6f, 1, 0.25f,
        [ref](float s) {
            if (platform::GameObject* g = ref.Get()) {
                g->transform().localScale = platform::Vec3(s, s, 1);
            }
        },
        quip, platform::Ease::OutBack);
    platform::ObjectRef<GameSceneManager> self(this);
    CounterHelper::Instance()->QueueAction(
        kQuipSeconds,
        [self, ref, said] {
            const GameSceneManager* scene = self.Get();
            // Hides the owl only if no later miss has happened. After two quick misses the count
            // is 2: the first timer compares 2 with 1 and leaves the owl up, the second compares 2
            // with 2 and hides it.
            if (scene && scene->wrongCount_ == said + 1) {
                SetActive(ref, false);
            }
        },
        1);
}

// Counts seconds from OnStart and shows the hand at most once per scene.
platform::Routine GameSceneManager::HandRoutine() {
    while (true) {
        co_await platform::RealSeconds(1);
        ++countTime;
        const DataManager* dm = DataManager::Instance;
        // The count is raised before this test, so it starts at 1: a timeHandActive of 10 matches
        // on the tenth tick, and 0 does not match. Without a DataManager the count goes on and the
        // test waits for a later tick.
        if (dm && countTime == dm->timeHandActive) {
            // A won level waits for its end-of-level popup, not for a nudge.
            const GameplayBase* puzzle = curGameplay.Get();
            if (!(puzzle && puzzle->HasWon()) && !(popup_Endgame && popup_Endgame->isOpened)) {
                SetActive(hand, true);
            }
            // Ends the routine even when the hand was held back, so a won level is not nudged
            // later.
            co_return;
        }
    }
}

void GameSceneManager::DumpState(platform::Json& out) const {
    out["isFinish"] = isFinish;
    out["countTime"] = countTime;
    out["popupList"] = popupList.size();
}

/*
 * Declares the controller that scene buttons call directly and that puzzles reach through the
 * LevelScreen interface. Its state falls into three groups: references registered in Describe,
 * references to the puzzle and popups filled while the scene runs, and private counters and flags.
 * The last group starts afresh with each controller, so a revealed hint or a running hand count
 * does not carry over to the next scene.
 */
#pragma once
#include <cstdint>
#include <vector>

#include "platform/Prototype.h"
#include "platform/Reflect.h"
#include "platform/Routine.h"
#include "platform/SingleRef.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "puzzles/LevelScreen.h"

// Forward declarations are enough here because the class holds these types only through ObjectRef;
// the source file includes the definitions it works with.
class GameplayBase;
class PopupBase;
class Popup_Setting;
class Popup_Hint;
class Popup_Endgame;
class Popup_Language;
class LocalizedText;

// The controller of the gameplay scene: builds the current level, the hint button forms, the
// banner, the pointing hand, the touch blocker and the four popups.
class GameSceneManager : public platform::Component, public LevelScreen {
public:
    static inline platform::SingleRef<GameSceneManager> Instance;

    // Stored for callers of SetFinished and IsFinished; the controller's own code only writes it
    // to DumpState.
    bool isFinish = false;
    platform::ObjectRef<platform::GameObject> gameplay;
    platform::ObjectRef<platform::GameObject> blockInput;
    platform::ObjectRef<GameplayBase> curGameplay;
    platform::ObjectRef<platform::Text> questionText;
    platform::ObjectRef<platform::Canvas> formCanvas;
    platform::ObjectRef<platform::Canvas> popupCanvas;
    platform::ObjectRef<platform::Canvas> loadingCanvas;
    platform::ObjectRef<platform::Text> levelText;
    platform::ObjectRef<platform::GameObject> buttonHintFree;
    platform::ObjectRef<platform::GameObject> buttonHintAds;
    platform::ObjectRef<platform::GameObject> buttonPre;
    platform::ObjectRef<platform::GameObject> buttonNext;
    // After ShowUI this refers to handFree or handAds, whichever matches the hint button on
    // screen.
    platform::ObjectRef<platform::GameObject> hand;
    platform::ObjectRef<platform::GameObject> handFree;
    platform::ObjectRef<platform::GameObject> handAds;
    platform::ObjectRef<platform::GameObject> noVideoNotice;
    // The owl who pops up with a quip in the player's language after a wrong move.
    platform::ObjectRef<platform::GameObject> wrongQuip;
    platform::ObjectRef<LocalizedText> wrongQuipText;
    // The four popup references stay empty until the first opening, then keep the same object for
    // later ones.
    platform::ObjectRef<Popup_Setting> popupSettings;
    platform::ObjectRef<Popup_Hint> popupHint;
    platform::ObjectRef<Popup_Endgame> popup_Endgame;
    platform::ObjectRef<Popup_Language> popupLanguage;

    static void Describe(platform::FieldTable<GameSceneManager>& t);

    void ShowUI();
    void BlockInput(float timeBlock) override;
    void BtnHint();
    void BtnSetting();
    void NextLevel();
    void PreLevel();
    void ChangeLanguage();
    void ShowPopupSetting();
    void ShowPopupHint();
    void ShowPopupEndGame() override;
    void ShowPopupLanguage();
    bool IsOpenPopUp() const override;
    bool IsFinished() const override { return isFinish; }
    void SetFinished(bool finished) override { isFinish = finished; }
    platform::GameObject* Hand() const override { return hand.Get(); }
    bool ScreenPartContains(ScreenPart part, platform::Vec2 screenPoint) const override;
    int ShownLevelNumber() const override;
    void PlayWrong() override;
    bool LiftFromQuestion(const std::string& key, LiftedPiece& out) override;
    int QuestionRevision() const override { return questionRevision_; }
    // Whether this level's hint has been revealed (free or paid): the button shows it again.
    bool HintRevealed() const { return hintRevealed_; }

    const std::vector<platform::ObjectRef<PopupBase>>& popups() const { return popupList; }
    // Seconds counted by HandRoutine, not a number of hands; it stops rising once the routine
    // ends.
    int32_t handCount() const { return countTime; }

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void DumpState(platform::Json& out) const override;

private:
    // One entry per opening, in order, so its size can exceed the number of distinct popups.
    std::vector<platform::ObjectRef<PopupBase>> popupList;
    int32_t countTime = 0;
    // Set in OnCreate when the game has not been booted; OnStart then builds nothing.
    bool sentToLoading_ = false;
    bool hintRevealed_ = false;
    // Rises whenever SetQuestion writes the label, also when the new text equals the old.
    int questionRevision_ = 0;
    int wrongCount_ = 0;  // picks the next quip; a later quip outlives an earlier one's timer

    void SetQuestion(int level);

    void RevealHint();
    void ShowNoVideoNotice();
    void ShowWrongQuip();
    platform::Routine HandRoutine();
    // The body is in the source file, so it can only be instantiated there.
    template <class P>
    void OpenPopup(platform::ObjectRef<P>& field, const platform::PrototypeRef<P>& prefab);
};

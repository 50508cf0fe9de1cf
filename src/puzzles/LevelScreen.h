#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace platform {
class GameObject;
}

// A part of the gameplay screen around the level that a level can name as its answer.
enum class ScreenPart { None, LevelNumber, LevelBadge, Question };

// A piece of the question line as the layout of the current language placed it.
struct LiftedPiece {
    std::string text;
    platform::Rect screen;  // screen pixels (origin bottom left), one line high
    int fontSize = 0;       // reference pixels, after best fit
    platform::Color color;
    bool bold = false;
};

// The screen that shows a puzzle (the gameplay scene's controller), as the puzzles see it: its
// pause switch, its touch blocker, its end-of-level popup and its pointing hand, its wrong-move
// sound. None while a template is shown on its own (a preview).
class LevelScreen {
public:
    static inline LevelScreen* current = nullptr;

    virtual ~LevelScreen() = default;
    virtual bool IsFinished() const = 0;
    virtual void SetFinished(bool finished) = 0;
    virtual void BlockInput(float timeBlock) = 0;
    virtual void ShowPopupEndGame() = 0;
    virtual bool IsOpenPopUp() const = 0;
    virtual platform::GameObject* Hand() const = 0;
    // A wrong move: its sound at the player's sound volume, and the owl's quip about it.
    virtual void PlayWrong() = 0;
    // Whether a screen point (pixels, origin bottom left) falls on that part as drawn.
    virtual bool ScreenPartContains(ScreenPart part, platform::Vec2 screenPoint) const = 0;
    // Takes the text under `key` (in the current language) out of the question line where the
    // layout puts it, for the level to draw and move itself; false (and the line whole) when the
    // line does not hold it on one line.
    virtual bool LiftFromQuestion(const std::string& key, LiftedPiece& out) = 0;
    // The number the level badge shows (the level's place in the play order, from 1).
    virtual int ShownLevelNumber() const = 0;
    // Counts the changes of the question line (a new level, a new language).
    virtual int QuestionRevision() const = 0;
};

// What the player did to the interface around the level: the settings popup's switches, the
// language list, the title, an ad, the hint popup, the loading screen. The screen reports; the
// shown level's puzzle listens. Names and details are the ones levels author:
//   "sound", "music", "vibration"  detail "on" or "off" (the new state)
//   "language"                     detail the chosen language's code ("en", "ja", ...)
//   "settings_open", "hint_open", "hint_close", "hint_text" (the hint line tapped)
//   "title" (the loading screen's title tapped), "loading" (the loading screen tapped)
struct InterfaceEvent {
    std::string name;
    std::string detail;
    float time = 0;  // game seconds
};

class InterfaceEvents {
public:
    using Listener = std::function<void(const InterfaceEvent&)>;
    // Returns the listener's id for Stop.
    static int Listen(Listener listener);
    static void Stop(int id);
    static void Report(const std::string& name, const std::string& detail = "");
    // The run's reports so far, oldest first (the loading screen's come before any level);
    // the last 64 are kept.
    static const std::vector<InterfaceEvent>& History();
    static void Reset();
};

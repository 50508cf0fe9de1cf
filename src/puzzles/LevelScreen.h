#pragma once

namespace platform {
class GameObject;
}

// The screen that shows a puzzle (the gameplay scene's controller), as the puzzles see it: its
// pause switch, its touch blocker, its end-of-level popup and its pointing hand. None while a
// template is shown on its own (a preview).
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
};

/*
 * Opens and closes popups and keeps the scene's isFinish flag in step with them. Show pauses at
 * once and fades the backdrop in, while Close hides the popup at once but lets the puzzle resume
 * only after a delay.
 */
#include "scene/PopupBase.h"

#include "core/CounterHelper.h"
#include "platform/Tween.h"
#include "scene/GameManager.h"
#include "scene/GameSceneManager.h"
#include "scene/SoundManager.h"

void PlayClick() {
    // Any missing link in this chain just means no sound.
    GameManager* gm = GameManager::Instance.Get();
    SoundManager* sm = gm ? gm->soundManager.Get() : nullptr;
    SoundObjects* click = sm ? sm->soundClick.Get() : nullptr;
    if (click) {
        click->PlaySound(0, -1);
    }
}

void PopupBase::Describe(platform::FieldTable<PopupBase>& t) {
    t.Field("backGround", &PopupBase::backGround);
}

void PopupBase::Show() {
    isOpened = true;
    if (GameSceneManager* gsm = GameSceneManager::Instance) {
        gsm->isFinish = true;
    }
    gameObject().SetActive(true);
    if (platform::CanvasGroup* group = backGround.Get()) {
        group->alpha = 0;
        platform::ObjectRef<platform::CanvasGroup> ref(group);
        platform::Tween::Start(
            0, 1, 0.3f,
            [ref](float v) {
                if (auto* g = ref.Get()) {
                    g->alpha = v;
                }
            },
            this);
    }
}

void PopupBase::Close() {
    PlayClick();
    isOpened = false;
    // The check runs after the 0.3 s, so a popup opened meanwhile keeps the puzzle paused. The
    // callback captures nothing and thus does not depend on this popup still existing.
    CounterHelper::Instance()->QueueAction(
        0.3f,
        [] {
            GameSceneManager* gsm = GameSceneManager::Instance;
            if (gsm && !gsm->IsOpenPopUp()) {
                gsm->isFinish = false;
            }
        },
        1);
    gameObject().SetActive(false);
}

void PopupBase::DumpState(platform::Json& out) const {
    out["isOpened"] = isOpened;
}

/*
 * Connects the platform's components to the text names used in content and installs the hooks that
 * go with them. The Prototype parser creates components by these names, so changing one breaks
 * files that use it. Besides the types, registration adds the audio methods buttons can call, a
 * resolver for the screen centre of UI objects, and a callback that returns shared state to its
 * starting values.
 */
#include "platform/RegisterPlatformComponents.h"

#include "platform/Backend.h"
#include "platform/Camera.h"
#include "platform/Clock.h"
#include "platform/ComponentRegistry.h"
#include "platform/Config.h"
#include "platform/Input.h"
#include "platform/SceneAutoLoad.h"
#include "platform/Statics.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRasterizer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ComponentMethods.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"

namespace platform {

// The UI reads the pointer before every game component; animation runs after them, so a
// parameter set in a frame shows in that frame.
constexpr int kUiInputOrder = -20000;
constexpr int kAnimationOrder = 1000;

void RegisterPlatformComponents() {
    auto& r = ComponentRegistry::Get();
    r.Register<Camera>("Camera");
    r.Register<SpriteRenderer>("SpriteRenderer");
    r.Register<SpriteMask>("SpriteMask");
    // Canvas carries the UI input order, which places the pointer handling ahead of components
    // with higher order values.
    r.Register<Canvas>("Canvas", kUiInputOrder);
    r.Register<CanvasGroup>("CanvasGroup");
    r.Register<RectTransform>("RectTransform");
    r.Register<Image>("Image");
    r.Register<Text>("Text");
    r.Register<Button>("Button");
    r.Register<AudioSource>("AudioSource");
    r.Register<Animator>("Animator", kAnimationOrder);
    r.Register<SkeletalAnimation>("SkeletalAnimation", kAnimationOrder);
    r.Register<BoxCollider2D>("BoxCollider2D");
    r.Register<CircleCollider2D>("CircleCollider2D");
    r.Register<PolygonCollider2D>("PolygonCollider2D");
    r.Register<Rigidbody2D>("Rigidbody2D");
    r.Register<SceneAutoLoad>("SceneAutoLoad");

    // Operations content can bind buttons to.
    ComponentMethods::Add<AudioSource>("Play", &AudioSource::Play);
    // The text is what content names and the member pointer is what runs, so the two can be
    // renamed separately.
    ComponentMethods::Add<AudioSource>("Stop", &AudioSource::Stop);
    ComponentMethods::Add<AudioSource>("Pause", &AudioSource::Pause);
    ComponentMethods::Add<AudioSource>("UnPause", &AudioSource::UnPause);

    // Scripts click UI objects by their rect centre.
    SetScreenCenterResolver([](GameObject& go) -> std::optional<Vec2> {
        Vec2 p;
        // A false result becomes an empty optional, so the caller can tell an object without a
        // rect centre from one centred at (0, 0).
        if (UiInput::ScreenCenterOf(go, p)) {
            return p;
        }
        return std::nullopt;
    });
    // State kept in statics would otherwise carry over from one run to the next. The screen size
    // is assigned directly, back to 1080 by 1920.
    AddStaticReset([] {
        Clock::Reset();
        Input::Reset();
        Screen::width = 1080;
        Screen::height = 1920;
        Config::Set(Json::object(), "");
        UiInput::Reset();
        Physics2D::Reset();
        SetTextLanguage(0);
    });
}

}  // namespace platform

#pragma once
#include <algorithm>
#include <functional>
#include <string>

#include "core/DataManager.h"
#include "platform/Camera.h"
#include "platform/Clock.h"
#include "platform/GameObject.h"
#include "platform/Prototype.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "puzzles/GameplayBase.h"
#include "puzzles/PuzzleRandom.h"
#include "puzzles/TextureAccess.h"
#include "scene/GameManager.h"
#include "scene/GameSceneManager.h"
#include "scene/Popup_Endgame.h"
#include "scene/SoundManager.h"
#include "support/LevelDesigns.h"
#include "support/TestHost.h"

// One of our level templates live on the headless host, and the pointer in world units.
class PuzzleTest : public HostTest {
protected:
    // The gameplay scene's collaborators, made in code (camera, save owner, game controller
    // with the real popup templates, scene controller), and the real level template shown
    // under them the way the scene controller shows it. `beforeStart` may change the authored
    // fields before the puzzle's first frame; `seed` fixes the puzzles' random draws.
    template <class T>
    T* OpenLevel(const std::string& templatePath,
                 const std::function<void(T&)>& beforeStart = nullptr, uint32_t seed = 7) {
        return OpenLevelOf<T>([templatePath] { return platform::Prototypes::Load(templatePath); },
                              beforeStart, seed);
    }
    // The same with a template made in the test (after the host started).
    template <class T>
    T* OpenLevelOf(const std::function<std::shared_ptr<const platform::Prototype>()>& load,
                   const std::function<void(T&)>& beforeStart = nullptr, uint32_t seed = 7) {
        puzzle_random::Seed(seed);
        StartEmpty();
        platform::World& w = host->world();
        w.CreateObject("Main Camera")->AddComponent<platform::Camera>();
        w.CreateObject("DataManager")->AddComponent<DataManager>();
        auto* gm = w.CreateObject("GameManager")->AddComponent<GameManager>();
        gm->SetEnabled(false);  // no service boot in these tests
        Load(gm->popupSetting, "templates/popups/Popup_Setting.json");
        Load(gm->popup_Endgame, "templates/popups/Popup_Endgame.json");
        platform::GameObject* sceneObject = w.CreateObject("GameSceneManager");
        auto* scene = sceneObject->AddComponent<GameSceneManager>();
        scene->SetEnabled(false);  // the level is shown below, not through the catalogue
        platform::GameObject* blocker = w.CreateObject("Blocker");
        blocker->SetActive(false);
        scene->blockInput = blocker;
        scene->hand = w.CreateObject("Hand");
        const auto proto = load();
        platform::GameObject* root = w.Instantiate(*proto);
        T* puzzle = root ? root->GetComponent<T>() : nullptr;
        EXPECT_NE(puzzle, nullptr);
        if (puzzle && beforeStart) {
            beforeStart(*puzzle);
        }
        scene->curGameplay = puzzle;
        host->StepFrames(2);
        return puzzle;
    }
    template <class P>
    static void Load(platform::PrototypeRef<P>& ref, const std::string& path) {
        ref.path = path;
        ref.proto = platform::Prototypes::Load(path);
    }

    // The scene's wrong-move sound, as the loading scene sets it up; its source.
    platform::AudioSource* WrongSound() {
        platform::GameObject* go = host->world().CreateObject("Wrong");
        go->SetActive(false);
        auto* source = go->AddComponent<platform::AudioSource>();
        auto* wrong = go->AddComponent<SoundObjects>();
        SoundData d;
        d.audio.path = "sounds/wrong.wav";
        d.audio.asset = platform::AssetCache::Load<platform::AudioClip>(d.audio.path);
        wrong->listSoundDatas = {d};
        go->SetActive(true);
        auto* sm = host->world().CreateObject("Music")->AddComponent<SoundManager>();
        sm->soundWrong = wrong;
        GameManager::Instance->soundManager = sm;
        return source;
    }

    void Press(float x, float y) {
        host->Play({0, ScriptEvent::Kind::Press, x, y});
        host->StepFrames(1);
    }
    void MoveTo(float x, float y) {
        host->Play({0, ScriptEvent::Kind::Move, x, y});
        host->StepFrames(1);
    }
    // Moves in small steps, one frame each.
    void DragTo(float x0, float y0, float x1, float y1, int steps = 8) {
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / steps;
            MoveTo(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
        }
    }
    void Release() {
        host->Play({0, ScriptEvent::Kind::Release});
        host->StepFrames(1);
    }

    // An object of the shown level by path from its root ("Hint/Ring"), active or not.
    static platform::GameObject* Part(const std::string& path) {
        platform::Transform* t = &GameSceneManager::Instance->curGameplay->transform();
        size_t start = 0;
        while (t && start <= path.size()) {
            const size_t slash = path.find('/', start);
            const std::string name =
                path.substr(start, slash == std::string::npos ? slash : slash - start);
            t = t->Find(name);
            if (slash == std::string::npos) {
                break;
            }
            start = slash + 1;
        }
        return t ? &t->gameObject() : nullptr;
    }
    static platform::Vec3 PosOf(const std::string& path) {
        return Part(path)->transform().position();
    }
    // The painting puzzles' texture: the alpha under a world point, and whether all is blank.
    template <class P>
    static int AlphaAt(const P& puzzle, const platform::GameObject* area,
                       const platform::Sprite& sprite, platform::Texture2D& texture, float x,
                       float y) {
        const platform::Vec2 px = texture_access::WorldToPixel(area, {x, y}, puzzle.pixelPerUnit,
                                                               texture_access::RectSize(sprite));
        return texture_access::Pixels(texture).At(int(px.x), int(px.y))[3];
    }
    // A copy of a texture's bytes with the brush's bottom-up view of them, for the plain loop.
    struct PixelCopy {
        std::vector<uint8_t> bytes;
        brush::PixelView view;
        explicit PixelCopy(platform::Texture2D& t)
            : bytes(t.data(), t.data() + t.byteSize()),
              view{bytes.data() + size_t(t.height() - 1) * t.rowBytes(),
                   -static_cast<ptrdiff_t>(t.rowBytes()), t.width(), t.height()} {}
        bool SameAs(const platform::Texture2D& t) const {
            return std::equal(bytes.begin(), bytes.end(), t.data(), t.data() + t.byteSize());
        }
    };
    static bool Blank(const platform::Texture2D& t) {
        return std::all_of(t.data(), t.data() + t.byteSize(), [](uint8_t b) { return b == 0; });
    }
    static bool Paused() { return GameSceneManager::Instance->isFinish; }
    static bool EndPopupOpen() {
        auto* s = GameSceneManager::Instance.Get();
        return s && s->popup_Endgame && s->popup_Endgame->isOpened;
    }
};

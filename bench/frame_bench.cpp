// Drawn frames, main-thread CPU per frame (the CPU column; goal: 2 ms or less). BM_DrawnFrame is
// a busy made-up scene: 200 sprites, a 1024x1024 masked texture with a 64x64 dirty rectangle
// painted each frame, and 20 text labels. BM_Level is a real level of the catalogue through the
// real boot, stepped and drawn each frame: position 30 (level_31, the most masked sprites), 2
// (level_03, three) and 0 (level_01, none), each frame drawn, and as the window draws them
// (only frames that would change). Needs a display for the GL driver: run it under
// xvfb-run. Sprites share their textures through the asset cache, as content does; on llvmpipe
// every texture switch is a costly draw call.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/GameHost.h"
#include "core/DataManager.h"
#include "core/GameSave.h"
#include "platform/Assets.h"
#include "platform/Camera.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/World.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/sdl/SdlBackends.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "puzzles/GameplayBase.h"
#include "scene/GameSceneManager.h"

namespace {

// A hidden 540x960 window on the GL renderer, as the game draws; closed with its scope.
struct BenchWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool video = false;

    // Empty when it opened; otherwise why not.
    std::string Open() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            return "no display (run under xvfb-run)";
        }
        video = true;
        window = SDL_CreateWindow("bench", 0, 0, 540, 960, SDL_WINDOW_HIDDEN);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE) : nullptr;
        if (!renderer) {
            return SDL_GetError();
        }
        platform::Screen::width = 540;
        platform::Screen::height = 960;
        return "";
    }
    void Close() {
        if (renderer) {
            SDL_DestroyRenderer(renderer);
        }
        if (window) {
            SDL_DestroyWindow(window);
        }
        if (video) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        renderer = nullptr;
        window = nullptr;
        video = false;
    }
    ~BenchWindow() { Close(); }
};

void BuildScene(platform::World& w, std::shared_ptr<platform::Texture2D>& scratch) {
    w.CreateObject("Camera")->AddComponent<platform::Camera>()->transform().localPosition = {0, 0,
                                                                                             -10};
    const char* art[] = {"emoji:🍎", "emoji:⭐", "shape:circle?d=120&color=#ffb74d",
                         "shape:roundrect?w=160&h=100&r=24&color=#90caf9"};
    for (int i = 0; i < 200; ++i) {
        auto* sr = w.CreateObject("Sprite")->AddComponent<platform::SpriteRenderer>();
        sr->SetSprite(platform::AssetCache::Load<platform::Sprite>(art[i % 4]));
        sr->sortingOrder = i % 7;
        sr->transform().localPosition = {-4.5f + (i % 10), -8 + (i / 10) * 0.8f, 0};
        sr->transform().localRotation = float(i * 13 % 360);
    }
    scratch =
        std::make_shared<platform::Texture2D>(1024, 1024, platform::Color{0.7f, 0.6f, 0.9f, 1});
    auto* cover = w.CreateObject("Cover")->AddComponent<platform::SpriteRenderer>();
    cover->SetSprite(platform::Sprite::Create(scratch, {0.5f, 0.5f}, 150));
    cover->maskInteraction = platform::SpriteMaskInteraction::VisibleOutsideMask;
    cover->sortingOrder = 10;
    auto* mask = w.CreateObject("Mask")->AddComponent<platform::SpriteMask>();
    mask->SetSprite(platform::Sprite::LoadAsset("shape:circle?d=300"));
    auto* canvas = w.CreateObject("Canvas");
    canvas->AddComponent<platform::Canvas>();
    for (int i = 0; i < 20; ++i) {
        auto* go = w.CreateObject("Label", &canvas->transform());
        auto* rt = go->AddComponent<platform::RectTransform>();
        rt->sizeDelta = {480, 70};
        rt->anchoredPosition = {i % 2 ? 260.f : -260.f, -900 + (i / 2) * 180.f};
        auto* t = go->AddComponent<platform::Text>();
        t->text = "Level " + std::to_string(i + 1) + ": which one is different?";
        t->fontSize = 36;
        t->bestFit = true;
    }
}

void BM_DrawnFrame(benchmark::State& state) {
    const std::string data = std::filesystem::temp_directory_path() / "quibble-frame-bench";
    GameHost host;
    Options o;
    o.headless = true;
    o.dataDir = data;
    o.config = std::string(QUIBBLE_SOURCE_DIR) + "/config/dev.json";
    platform::sdl::InstallSdlBackends(false);
    host.Start(o, nullptr, "");
    BenchWindow bench;
    if (const std::string why = bench.Open(); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    SDL_Renderer* sdl = bench.renderer;
    std::shared_ptr<platform::Texture2D> scratch;
    BuildScene(host.world(), scratch);
    {
        platform::sdl::SdlRenderer renderer(sdl);
        renderer.DrawWorld(host.world());  // first frame: uploads and text
        SDL_RenderPresent(sdl);
        const uint64_t texts = platform::Text::RenderCount();
        int frame = 0;
        for (auto _ : state) {
            // Paint a 64x64 patch, as a scratch stroke would.
            const int x0 = (frame * 64) % 960, y0 = (frame * 37) % 960;
            for (int y = y0; y < y0 + 64; ++y) {
                std::memset(scratch->BottomRow(y) + x0 * 4, 0, 64 * 4);
            }
            scratch->Apply(x0, y0, 64, 64);
            renderer.DrawWorld(host.world());
            SDL_RenderPresent(sdl);
            ++frame;
        }
        state.counters["text_renders"] = double(platform::Text::RenderCount() - texts);
        state.counters["uploads"] = renderer.uploadsLastFrame();
        state.SetLabel(renderer.driverName());
    }
    bench.Close();
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_DrawnFrame)->Unit(benchmark::kMillisecond);

// Frames until the predicate holds, at most `frames` of them.
bool StepUntil(GameHost& host, const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames && !done(); ++i) {
        host.Frame();
    }
    return done();
}

void BM_Level(benchmark::State& state) {
    const int position = static_cast<int>(state.range(0));
    const bool onlyChanged = state.range(1) != 0;
    const std::string data = std::filesystem::temp_directory_path() / "quibble-frame-bench";
    std::filesystem::remove_all(data);
    GameHost host;
    Options o;
    o.headless = true;
    o.dataDir = data;
    o.config = std::string(QUIBBLE_SOURCE_DIR) + "/config/dev.json";
    // As BM_DrawnFrame does: a filtered run may start here.
    platform::sdl::InstallSdlBackends(false);
    host.Start(o);
    if (!StepUntil(
            host, [] { return DataManager::Instance && DataManager::Instance->isLoaded; }, 6000)) {
        state.SkipWithError("the save record never loaded");
        return;
    }
    DataManager::Instance->gameSave->level = position;
    if (!StepUntil(
            host,
            [] { return GameSceneManager::Instance && GameSceneManager::Instance->curGameplay; },
            6000)) {
        state.SkipWithError("the level never showed");
        return;
    }
    BenchWindow bench;
    if (const std::string why = bench.Open(); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    SDL_Renderer* sdl = bench.renderer;
    {
        platform::sdl::SdlRenderer renderer(sdl);
        // The level's entrance plays out, and its first frame uploads its art.
        for (int i = 0; i < 120; ++i) {
            host.Frame();
            renderer.DrawWorld(host.world());
            SDL_RenderPresent(sdl);
        }
        int drawn = 0;
        for (auto _ : state) {
            host.Frame();
            if (!onlyChanged) {
                renderer.DrawWorld(host.world());
            } else if (!renderer.DrawWorldIfChanged(host.world())) {
                continue;
            }
            SDL_RenderPresent(sdl);
            ++drawn;
        }
        state.counters["drawn"] =
            benchmark::Counter(double(drawn), benchmark::Counter::kAvgIterations);
        state.counters["uploads"] = renderer.uploadsLastFrame();
        state.SetLabel(renderer.driverName());
    }
    bench.Close();
    host.Shutdown();
    std::filesystem::remove_all(data);
}
// only_changed:1 draws and presents as the window does: only frames that would change.
BENCHMARK(BM_Level)
    ->ArgNames({"position", "only_changed"})
    ->Args({30, 0})
    ->Args({2, 0})
    ->Args({0, 0})
    ->Args({30, 1})
    ->Args({0, 1})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

}  // namespace

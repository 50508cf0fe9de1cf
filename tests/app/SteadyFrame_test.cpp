// A steady frame allocates nothing on the main thread: every level of the catalogue, stepped
// by the headless host and drawn by the software renderer (masks baked on the CPU). Counted by
// replacing the global operator new in this test binary. A frame that ran work posted by
// another thread (a network answer, the remote config) is not steady and is not counted.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "core/DataManager.h"
#include "core/GameSave.h"
#include "platform/Config.h"
#include "platform/Input.h"
#include "platform/MainThread.h"
#include "platform/World.h"
#include "platform/sdl/SdlRenderer.h"
#include "puzzles/GameplayBase.h"
#include "scene/GameManager.h"
#include "scene/GameSceneManager.h"
#include "support/TestHost.h"

namespace {
thread_local bool t_counting = false;
thread_local long t_allocations = 0;

void* Counted(std::size_t n, std::size_t align = 0) {
    if (t_counting) {
        ++t_allocations;
    }
    n = n ? n : 1;
    void* p = align ? std::aligned_alloc(align, (n + align - 1) / align * align) : std::malloc(n);
    if (!p) {
        throw std::bad_alloc();
    }
    return p;
}
}  // namespace

void* operator new(std::size_t n) {
    return Counted(n);
}
void* operator new[](std::size_t n) {
    return Counted(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
    return Counted(n, std::size_t(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return Counted(n, std::size_t(a));
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Counted(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Counted(n);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

// A portrait window at a quarter of the phone's pixels, drawn by SDL's software renderer.
constexpr int kW = 270, kH = 480;
constexpr int kCountedFrames = 60;

class SteadyFrameTest : public HostTest {
protected:
    void TearDown() override {
        renderer.reset();
        if (sdl) {
            SDL_DestroyRenderer(sdl);
        }
        if (surface) {
            SDL_FreeSurface(surface);
        }
        HostTest::TearDown();
    }
    bool ShowLevel(int position) {
        auto* scene = GameSceneManager::Instance.Get();
        const platform::ObjectId before = scene ? scene->curGameplay.Id() : platform::ObjectId{};
        DataManager::Instance->gameSave->level = position;
        host->world().LoadScene("GameplayScene");
        return host->StepUntil(
            [&] {
                auto* s = GameSceneManager::Instance.Get();
                return s && s->curGameplay && s->curGameplay.Id() != before;
            },
            20);
    }
    struct Count {
        long step = 0, draw = 0;
        int frames = 0;  // steady ones
    };
    // Frames stepped and drawn; allocations in those that ran no posted work.
    Count CountFrames(int frames) {
        Count c;
        for (int i = 0; i < frames; ++i) {
            const uint64_t posted = platform::MainThread::RunCount();
            t_allocations = 0;
            t_counting = true;
            host->Frame();
            t_counting = false;
            const long step = t_allocations;
            t_allocations = 0;
            t_counting = true;
            renderer->DrawWorld(host->world());
            t_counting = false;
            if (platform::MainThread::RunCount() == posted) {
                c.step += step;
                c.draw += t_allocations;
                ++c.frames;
            }
        }
        return c;
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<platform::sdl::SdlRenderer> renderer;
};

TEST_F(SteadyFrameTest, NoLevelAllocatesInASteadyFrame) {
    // The banner's refresh is an ad event (revenue, analytics); keep it out of the run.
    StartGame("LoadingScene", [] {
        platform::Json root = platform::Config::Root();
        root["ads"]["bannerRefreshSeconds"] = 3600;
        platform::Config::Set(root, platform::Config::Source());
    });
    // The boot's own way into the first level comes first, so it cannot land in a count.
    ASSERT_TRUE(host->StepUntil(
        [&] {
            return DataManager::Instance && DataManager::Instance->isLoaded &&
                   host->world().ActiveSceneName() == "GameplayScene";
        },
        20));
    surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_TRUE(surface);
    sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(sdl);
    renderer = std::make_unique<platform::sdl::SdlRenderer>(sdl);
    platform::Screen::width = kW;
    platform::Screen::height = kH;
    const int levels = static_cast<int>(GameManager::Instance->levels.size());
    ASSERT_GT(levels, 0);
    for (int position = 0; position < levels; ++position) {
        ASSERT_TRUE(ShowLevel(position)) << "position " << position;
        // The level's entrance plays out and its art is uploaded.
        host->StepSeconds(3);
        for (int i = 0; i < 10; ++i) {
            host->Frame();
            renderer->DrawWorld(host->world());
        }
        const Count c = CountFrames(kCountedFrames);
        EXPECT_GE(c.frames, kCountedFrames / 2) << "position " << position << ": too few steady";
        EXPECT_EQ(c.step, 0) << "position " << position << ": allocations stepping";
        EXPECT_EQ(c.draw, 0) << "position " << position << ": allocations drawing";
    }
}

}  // namespace

// Level art is made at the size it is drawn: on the reference screen (100 pixels a unit), no
// sprite of any level is magnified more than 1.25 times over its texture's own pixels, so that
// no picture turns into a blur on a phone (an emoji strike is 128 pixels high).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "PuzzleTest.h"
#include "platform/Assets.h"
#include "platform/Files.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace {

using LevelArt = PuzzleTest;

// Reference pixels drawn per pixel of the texture, along the more magnified axis.
float Magnification(const platform::SpriteRenderer& r) {
    const platform::Sprite& s = *r.GetSprite();
    const platform::Vec3 scale = r.gameObject().transform().lossyScale();
    const float drawn = std::max(std::abs(scale.x), std::abs(scale.y)) * 100 / s.pixelsPerUnit;
    // A texture stored below its art size (a small window) has fewer pixels still.
    const float stored = float(s.texture->width()) / float(s.texture->artWidth());
    return drawn / stored;
}

TEST_F(LevelArt, NoSpriteIsDrawnAboveItsTexturesPixels) {
    constexpr float kAtMost = 1.25f;
    int levels = 0, sprites = 0;
    for (int n = 1;; ++n) {
        char path[32];
        std::snprintf(path, sizeof path, "levels/level_%02d.json", n);
        if (!platform::FileExists(platform::AssetCache::PathOf(path))) {
            break;
        }
        SCOPED_TRACE(path);
        OpenLevel<GameplayBase>(path);
        ++levels;
        std::function<void(const platform::Transform&)> walk = [&](const platform::Transform& t) {
            for (const auto* r : t.gameObject().GetComponents<platform::SpriteRenderer>()) {
                if (r->sprite.path.empty()) {
                    continue;
                }
                ASSERT_NE(r->GetSprite(), nullptr) << t.gameObject().name;
                ++sprites;
                EXPECT_LE(Magnification(*r), kAtMost)
                    << t.gameObject().name << " draws " << r->sprite.path;
            }
            for (const platform::Transform* child : t.children()) {
                walk(*child);
            }
        };
        walk(GameSceneManager::Instance->curGameplay->transform());
        StopGame();
    }
    EXPECT_GE(levels, 60);
    EXPECT_GT(sprites, levels * 10);
}

}  // namespace

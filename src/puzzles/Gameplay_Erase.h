#pragma once
#include <memory>

#include "platform/Assets.h"
#include "puzzles/BrushPainter.h"
#include "puzzles/GameplayBase.h"

namespace platform {
class Sprite;
class SpriteMask;
class Texture2D;
}  // namespace platform

// Rub the cover away: discs painted into a mask texture; the level is won at the release once
// every trigger pixel has been painted.
class Gameplay_Erase : public GameplayBase {
public:
    int32_t penWidth = 20;
    int32_t pixelPerUnit = 100;
    float stepCount = 30;
    platform::ObjectRef<platform::GameObject> tran_SpriteErase;
    platform::ObjectRef<platform::SpriteMask> spriteMask_SpriteErase;
    platform::PixelAssetRef<platform::Sprite> sprite_Erase;
    std::shared_ptr<platform::Texture2D> texture_Erase;
    std::vector<platform::ObjectRef<platform::GameObject>> listTranformTriggerWins;
    std::vector<platform::Vec2> listPixelTriggerWin;
    std::vector<int32_t> listIDTriggerWin;
    // The tool that rubs (a sponge): with one, only dragging it erases, under its own origin;
    // without, the finger rubs wherever it is held.
    platform::ObjectRef<platform::GameObject> eraser;

    static void Describe(platform::FieldTable<Gameplay_Erase>& t);

    void OnStart() override;
    void OnFrame() override;
    void PenBrush(platform::Vec2 worldPos);
    void MarkPixelsToColor(platform::Vec2 centerPixel, int32_t thickness, platform::Color penColor);
    void CheckHitObject() override;
    void DragObject() override;
    void DropObject() override;
    void DumpState(platform::Json& out) const override;

private:
    platform::Vec2 WorldToPixelCoordinates(platform::Vec2 worldPosition) const;

    platform::Vec2 previousDragPosition{0, 0};
    platform::Vec3 pos_Old;
    platform::ObjectRef<platform::GameObject> objSelected;
    bool isStartClick = false;
    bool isBeingHeld = false;
    float startPosX = 0;
    float startPosY = 0;
    // Runtime only: per-radius tables and the area painted since the last upload.
    std::shared_ptr<brush::Painter> painter_;
    brush::DirtyRect dirty_;
};

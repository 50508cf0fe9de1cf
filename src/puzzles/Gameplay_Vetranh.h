/*
 * Declares a drawing puzzle whose public fields are set from outside, while the private ones hold
 * the state of the current stroke. Trigger points exist twice: as scene objects, and as the
 * texture pixels computed from them at start.
 */
#pragma once
#include <array>
#include <memory>

#include "platform/Assets.h"
#include "puzzles/BrushPainter.h"
#include "puzzles/GameplayBase.h"

namespace platform {
class Sprite;
class SpriteRenderer;
class Texture2D;
}  // namespace platform

// Draw one stroke through every win point and no false point; a failed stroke is wiped.
class Gameplay_Vetranh : public GameplayBase {
public:
    int32_t Pen_Width = 45;
    // Texture pixels per local unit of tranSpriteErase: at 100, a distance of 1.5 units covers 150
    // pixels.
    int32_t pixelPerUnit = 100;
    float snapSensitivity = 10;
    std::vector<platform::ObjectRef<platform::GameObject>> listTransTriggerWin;
    std::vector<platform::ObjectRef<platform::GameObject>> listTransTriggerFalse;
    platform::ObjectRef<platform::GameObject> tranSpriteErase;
    platform::ObjectRef<platform::SpriteRenderer> spriteDraw;
    platform::PixelAssetRef<platform::Sprite> spriteErase;
    // Taken from spriteErase at start, so painting changes that sprite's own texture.
    std::shared_ptr<platform::Texture2D> textureErase;
    platform::ObjectRef<platform::GameObject> pencil;

    static void Describe(platform::FieldTable<Gameplay_Vetranh>& t);

    void OnStart() override;
    void OnFrame() override;
    void PenBrush(platform::Vec2 world_point);
    void CheckHitObject() override;
    void DropObject() override;
    void DumpState(platform::Json& out) const override;

    const std::vector<int32_t>& ReachedWin() const { return listIDTriggerWinErase; }
    const std::vector<int32_t>& ReachedFalse() const { return listIDTriggerFalse; }

private:
    void MarkPixelsToColour(platform::Vec2 center_pixel, int32_t pen_thickness);
    platform::Vec2 WorldToPixelCoordinates(platform::Vec2 world_position) const;
    void Upload();
    std::array<brush::TriggerSet, 2> TriggerSets();

    // In texture pixels, not world units.
    platform::Vec2 previousDragPosition{0, 0};
    bool isStartDraw = false;
    std::vector<platform::Vec2> listPixelTriggerWin;
    // Its size is compared with listPixelTriggerWin, so a point must be entered here no more than
    // once per stroke.
    std::vector<int32_t> listIDTriggerWinErase;
    std::vector<platform::Vec2> listPixelTriggerFalse;
    std::vector<int32_t> listIDTriggerFalse;
    std::shared_ptr<brush::Painter> painter_;
    brush::DirtyRect dirty_;
};

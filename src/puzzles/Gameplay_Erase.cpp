/*
 * Erases a cover by painting strokes into the texture of sprite_Erase, which is also the sprite
 * given to the mask. OnStart clears that texture and turns the world positions of the triggers
 * into pixels once, so later moves of those objects do not count. While a touch is held, PenBrush
 * joins the previous point to the current one, either under the dragged eraser or under the
 * finger. The painter gets a pointer to listIDTriggerWin, and its size against listPixelTriggerWin
 * decides the win at release.
 */
#include "puzzles/Gameplay_Erase.h"

#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"
#include "puzzles/TextureAccess.h"

void Gameplay_Erase::Describe(platform::FieldTable<Gameplay_Erase>& t) {
    t.Base<GameplayBase>();
    t.Field("penWidth", &Gameplay_Erase::penWidth);
    t.Field("pixelPerUnit", &Gameplay_Erase::pixelPerUnit);
    t.Field("stepCount", &Gameplay_Erase::stepCount);
    t.Field("tran_SpriteErase", &Gameplay_Erase::tran_SpriteErase);
    t.Field("spriteMask_SpriteErase", &Gameplay_Erase::spriteMask_SpriteErase);
    t.Field("sprite_Erase", &Gameplay_Erase::sprite_Erase);
    t.Field("listTranformTriggerWins", &Gameplay_Erase::listTranformTriggerWins);
    t.Field("listIDTriggerWin", &Gameplay_Erase::listIDTriggerWin);
    t.Field("eraser", &Gameplay_Erase::eraser);
}

void Gameplay_Erase::OnStart() {
    painter_ = std::make_shared<brush::Painter>();
    texture_Erase = sprite_Erase ? sprite_Erase->texture : nullptr;
    if (texture_Erase) {
        texture_access::ClearAndUpload(*texture_Erase);
    }
    if (auto* mask = spriteMask_SpriteErase.Get()) {
        mask->sprite = sprite_Erase;
    }
    listPixelTriggerWin.clear();
    // Null entries are skipped, so the pixel list can be shorter than listTranformTriggerWins and
    // its indexes can shift against it.
    for (const auto& t : listTranformTriggerWins) {
        if (t) {
            const platform::Vec3 p = t->transform().position();
            listPixelTriggerWin.push_back(WorldToPixelCoordinates({p.x, p.y}));
        }
    }
}

platform::Vec2 Gameplay_Erase::WorldToPixelCoordinates(platform::Vec2 worldPosition) const {
    const platform::Vec2 size =
        sprite_Erase ? texture_access::RectSize(*sprite_Erase.get()) : platform::Vec2{0, 0};
    return texture_access::WorldToPixel(tran_SpriteErase.Get(), worldPosition, pixelPerUnit, size);
}

void Gameplay_Erase::OnFrame() {
    if (IsPaused()) {
        return;
    }
    if (eraser) {
        // The tool moves first, then rubs where it now is.
        RunTouchSteps(isStartClick, objSelected);
        if (puzzle_input::Held() && objSelected && objSelected.Get() == eraser.Get()) {
            const platform::Vec3 w = eraser->transform().position();
            PenBrush({w.x, w.y});
        } else {
            // Forgetting the last point keeps the next stroke from starting where this one ended.
            previousDragPosition = {0, 0};
        }
    } else if (puzzle_input::Held() && !objSelected) {
        const platform::Vec3 w = puzzle_input::WorldPoint();
        PenBrush({w.x, w.y});
    } else {
        previousDragPosition = {0, 0};
    }
    // Checked at release only, so reaching the last trigger in mid-stroke does not end the level
    // yet. With no triggers the test is 0 >= 0 and the first release wins.
    if (puzzle_input::Released() && !IsPaused() &&
        listIDTriggerWin.size() >= listPixelTriggerWin.size()) {
        Win();
    }
    // Without a tool the touch steps come after the rubbing, so this frame's rub went by the
    // selection left from the frame before.
    if (!eraser) {
        RunTouchSteps(isStartClick, objSelected);
    }
    // With 4 hints and {0, 2} reached, marker 1 is the one to show.
    ShowFirstUnfoundMarker(listIDTriggerWin, static_cast<int>(hints.size()));
}

void Gameplay_Erase::PenBrush(platform::Vec2 worldPos) {
    const platform::Vec2 c = WorldToPixelCoordinates(worldPos);
    if (texture_Erase) {
        const brush::TriggerSet sets[] = {{&listPixelTriggerWin, &listIDTriggerWin}};
        painter_->Stroke(texture_access::Pixels(*texture_Erase), previousDragPosition, c, stepCount,
                         penWidth, brush::Rgba8{}, snapSensivity, sets, dirty_);
        texture_access::Upload(*texture_Erase, dirty_);
        dirty_ = {};
    }
    previousDragPosition = c;
}

// Makes a single stamp without uploading it: the area stays in dirty_ until the next PenBrush
// sends it. The painter exists only after OnStart, hence the second test.
void Gameplay_Erase::MarkPixelsToColor(platform::Vec2 centerPixel, int32_t thickness,
                                       platform::Color penColor) {
    if (!texture_Erase || !painter_) {
        return;
    }
    const brush::TriggerSet sets[] = {{&listPixelTriggerWin, &listIDTriggerWin}};
    painter_->Stamp(texture_access::Pixels(*texture_Erase), centerPixel, thickness,
                    brush::ToRgba8(penColor), snapSensivity, sets, dirty_);
}

void Gameplay_Erase::CheckHitObject() {
    if (auto hit = puzzle_input::Pick()) {
        objSelected = hit.picked;
        TakeGrip(*hit.picked, pos_Old, startPosX, startPosY);
        isBeingHeld = true;
    }
    // Set on a miss as well, so a touch on empty space counts as started too.
    isStartClick = true;
}

void Gameplay_Erase::DragObject() {
    if (!isBeingHeld) {
        return;
    }
    if (auto* o = objSelected.Get()) {
        MoveByGrip(*o, startPosX, startPosY, 0);
    }
}

void Gameplay_Erase::DropObject() {
    isBeingHeld = false;
    if (auto* o = objSelected.Get()) {
        o->transform().SetPosition(pos_Old);
    }
    objSelected = nullptr;
}

void Gameplay_Erase::DumpState(platform::Json& out) const {
    out["reached"] = listIDTriggerWin;
    out["triggers"] = listPixelTriggerWin.size();
}

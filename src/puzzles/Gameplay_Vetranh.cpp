/*
 * Judges a drawing at release: it must reach all the win triggers and no false one, or the canvas
 * is wiped for another try. OnStart blanks the texture, gives its sprite to spriteDraw so strokes
 * show, and converts both trigger lists to pixels. A press that hits something starts the drawing,
 * PenBrush extends it while the finger is held, and DropObject judges it. The painter gets
 * pointers to both reached lists through TriggerSets, so those lists and the canvas have to be
 * cleared together.
 */
#include "puzzles/Gameplay_Vetranh.h"

#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"
#include "puzzles/TextureAccess.h"

void Gameplay_Vetranh::Describe(platform::FieldTable<Gameplay_Vetranh>& t) {
    t.Base<GameplayBase>();
    t.Field("Pen_Width", &Gameplay_Vetranh::Pen_Width);
    t.Field("pixelPerUnit", &Gameplay_Vetranh::pixelPerUnit);
    // Differs from the snapSensivity inherited from the base; the strokes here use this one.
    t.Field("snapSensitivity", &Gameplay_Vetranh::snapSensitivity);
    t.Field("listTransTriggerWin", &Gameplay_Vetranh::listTransTriggerWin);
    t.Field("listTransTriggerFalse", &Gameplay_Vetranh::listTransTriggerFalse);
    t.Field("tranSpriteErase", &Gameplay_Vetranh::tranSpriteErase);
    t.Field("spriteDraw", &Gameplay_Vetranh::spriteDraw);
    t.Field("spriteErase", &Gameplay_Vetranh::spriteErase);
    t.Field("pencil", &Gameplay_Vetranh::pencil);
}

void Gameplay_Vetranh::OnStart() {
    painter_ = std::make_shared<brush::Painter>();
    textureErase = spriteErase ? spriteErase->texture : nullptr;
    if (textureErase) {
        texture_access::ClearAndUpload(*textureErase);
    }
    if (auto* r = spriteDraw.Get()) {
        r->sprite = spriteErase;
    }
    for (const auto& t : listTransTriggerWin) {
        if (t) {
            const platform::Vec3 p = t->transform().position();
            listPixelTriggerWin.push_back(WorldToPixelCoordinates({p.x, p.y}));
        }
    }
    for (const auto& t : listTransTriggerFalse) {
        if (t) {
            const platform::Vec3 p = t->transform().position();
            listPixelTriggerFalse.push_back(WorldToPixelCoordinates({p.x, p.y}));
        }
    }
}

platform::Vec2 Gameplay_Vetranh::WorldToPixelCoordinates(platform::Vec2 world_position) const {
    const platform::Vec2 size =
        spriteErase ? texture_access::RectSize(*spriteErase.get()) : platform::Vec2{0, 0};
    return texture_access::WorldToPixel(tranSpriteErase.Get(), world_position, pixelPerUnit, size);
}

void Gameplay_Vetranh::OnFrame() {
    if (IsPaused()) {
        return;
    }
    if (puzzle_input::Pressed()) {
        CheckHitObject();
    }
    if (puzzle_input::Held() && isStartDraw) {
        const platform::Vec3 w = puzzle_input::WorldPoint();
        PenBrush({w.x, w.y});
    } else {
        // Drops the last point, so a new line does not begin at the old one's end.
        previousDragPosition = {0, 0};
    }
    if (puzzle_input::Released()) {
        DropObject();
        // Cleared after DropObject, which reads it to tell a failed drawing from a release that
        // drew nothing.
        isStartDraw = false;
    }
}

void Gameplay_Vetranh::CheckHitObject() {
    // A press on nothing leaves the flag down, so sliding onto an object later in the same touch
    // draws nothing.
    if (puzzle_input::Pick()) {
        isStartDraw = true;
    }
}

void Gameplay_Vetranh::PenBrush(platform::Vec2 world_point) {
    if (auto* p = pencil.Get()) {
        p->SetActive(true);
        p->transform().SetPosition({world_point.x, world_point.y, 0});
    }
    const platform::Vec2 c = WorldToPixelCoordinates(world_point);
    if (textureErase) {
        // Stamps every 5 pixels: the spacing is fixed for this puzzle.
        painter_->Stroke(texture_access::Pixels(*textureErase), previousDragPosition, c, 5,
                         Pen_Width, brush::Rgba8{}, snapSensitivity, TriggerSets(), dirty_);
        Upload();
    }
    previousDragPosition = c;
}

// Stamps without uploading: dirty_ keeps the area until the next Upload.
void Gameplay_Vetranh::MarkPixelsToColour(platform::Vec2 center_pixel, int32_t pen_thickness) {
    if (!textureErase) {
        return;
    }
    painter_->Stamp(texture_access::Pixels(*textureErase), center_pixel, pen_thickness,
                    brush::Rgba8{}, snapSensitivity, TriggerSets(), dirty_);
}

// Both sets travel in one call, so a single stroke can reach win and false triggers alike. The
// pointers are to members and last as long as this object.
std::array<brush::TriggerSet, 2> Gameplay_Vetranh::TriggerSets() {
    return {{{&listPixelTriggerWin, &listIDTriggerWinErase},
             {&listPixelTriggerFalse, &listIDTriggerFalse}}};
}

void Gameplay_Vetranh::Upload() {
    texture_access::Upload(*textureErase, dirty_);
    dirty_ = {};
}

void Gameplay_Vetranh::DropObject() {
    // With 3 win triggers, 3 reached and no false one wins, while 3 reached and 1 false goes on to
    // the wipe below.
    if (!IsPaused() && listIDTriggerWinErase.size() >= listPixelTriggerWin.size() &&
        listIDTriggerFalse.empty()) {
        Win();
        if (pencil) {
            pencil->SetActive(false);
        }
        return;
    }
    if (!isStartDraw) {
        return;
    }
    // Marks left over from a wiped try would count towards the next one on a blank canvas.
    listIDTriggerWinErase.clear();
    listIDTriggerFalse.clear();
    // The canvas started blank, so a wipe clears it again rather than keeping a copy of it.
    if (textureErase) {
        texture_access::ClearAndUpload(*textureErase);
    }
    // The failure visual and the wrong sound pause the puzzle too.
    FreezeForWrongMove(objectFalse, 0.3f);
    // Hidden until the next PenBrush shows it again.
    if (pencil) {
        pencil->SetActive(false);
    }
}

void Gameplay_Vetranh::DumpState(platform::Json& out) const {
    out["reachedWin"] = listIDTriggerWinErase;
    out["reachedFalse"] = listIDTriggerFalse;
    out["isStartDraw"] = isStartDraw;
}

#pragma once
#include <SDL_blendmode.h>
#include <SDL_rect.h>
#include <SDL_render.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/LogThrottle.h"
#include "platform/Math.h"
#include "platform/render/DrawOrder.h"
#include "platform/render/ImageDecoder.h"
#include "platform/render/MaskBake.h"
#include "platform/ui/UiInput.h"

namespace platform {
class World;
class Texture2D;
class SpriteMask;
class SpriteRenderer;
}  // namespace platform

namespace platform::sdl {

// Draws the world with an SDL renderer: world sprites by sorting order, then the UI canvases.
// Masked sprites that follow each other are drawn together in one offscreen pass limited to
// their box, through render targets and custom blend modes, or baked on the CPU with the
// software driver. Works on a window's renderer or an offscreen one. The lists it builds are
// kept from frame to frame: a steady frame allocates nothing.
class SdlRenderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Draws one frame into the current target (does not present).
    void DrawWorld(World& world);
    // Draws the frame only when it would differ from the last one drawn here, or after
    // Invalidate(); true when it drew (and the caller should present).
    bool DrawWorldIfChanged(World& world);
    // The next DrawWorldIfChanged draws (the window lost its pixels, say).
    void Invalidate() { presented_.clear(); }
    // The pixels of what was drawn last, top row first.
    DecodedImage ReadPixels();
    bool cpuMasks() const { return cpuMasks_; }
    const std::string& driverName() const { return driver_; }
    // Textures uploaded (whole or in part) by the last frame.
    int uploadsLastFrame() const { return uploads_; }
    // Switches to an offscreen target in the last frame (masks).
    int targetSwitchesLastFrame() const { return targetSwitches_; }
    // Masked sprites baked on the CPU since start.
    uint64_t maskBakes() const { return bakes_.bakes(); }

private:
    struct SpriteDraw {
        SpriteRenderer* renderer;
        Texture2D* texture;
        SDL_Vertex v[4];
        SDL_Rect box;  // output pixels around it
        int mask;      // SpriteMaskInteraction
    };
    struct MaskDraw {
        SpriteMask* mask;
        Texture2D* texture;
        SDL_Vertex v[4];
    };
    struct UiDraw {
        Texture2D* texture;              // null: a filled rectangle
        std::shared_ptr<Texture2D> art;  // what texture shows, kept while drawn
        bool source;                     // src holds a source rect
        SDL_Rect src;
        SDL_FRect dst;
        double angle;
        SDL_Color color;
    };
    // A run of masked sprites with the same interaction, drawn as one.
    struct MaskedGroup {
        size_t begin, end;  // into sprites_
        SDL_Rect box;
        bool inside;
        bool drawn;  // offscreen, before the frame
    };

    SDL_Texture* TextureOf(Texture2D& t);
    // What the frame shows: the view, the sprites in painter's order, the masks they need,
    // the UI, and then the frame record of all of it.
    void Collect(World& world);
    void CollectView();
    // True when a sprite is masked.
    bool CollectSprites(World& world);
    void CollectMasks(World& world, bool anyMasked);
    void CollectUi(World& world);
    void RecordFrame();
    void Draw();
    void DrawUi();
    // A UI image whose texture holds only its art's ends, drawn in pieces.
    void UiPieces(SDL_Texture* tex, const UiDraw& d);
    void DrawCpuMasked(const SpriteDraw& d);
    void FindMaskedGroups();
    void DrawMaskUnion();
    void DrawGroupOffscreen(MaskedGroup& g);
    // Draws a quad of a texture, in pieces where it holds only its art's ends (endColumns).
    void Quad(SDL_Texture* texture, const Texture2D& t, const SDL_Vertex v[4]);
    // Logs a draw call that failed (status non-zero), a few times and then once a second.
    void Drew(int status, const char* what);
    // Uploads textures queued ahead of their first draw, for up to the time budget.
    void UploadAhead(double budgetSeconds);
    // Makes both targets hold the area (output pixels) and places them over it; false when
    // they cannot be made.
    bool PlaceTargets(const SDL_Rect& area);
    // An output rectangle, or a quad, in the targets' pixels.
    SDL_Rect InTarget(const SDL_Rect& r) const;
    void QuadInTarget(SDL_Texture* texture, const Texture2D& t, const SDL_Vertex v[4]);
    void FreeTargets();
    // Shapes made from now on are rasterised at the size this renderer shows them.
    void ShowShapesAtOutputSize();
    bool SwitchTarget(SDL_Texture* target);

    SDL_Renderer* renderer_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool cpuMasks_ = false;
    bool tileQuads_ = false;  // the software driver's (SoftwareTiles.h)
    std::string driver_;
    SDL_Texture* targets_[2] = {nullptr, nullptr};
    int targetW_ = 0, targetH_ = 0;
    int targetX_ = 0, targetY_ = 0;  // the output pixel under the targets' first one
    bool masksDrawn_ = false;        // this frame, into the mask target
    int framesWithoutMasks_ = 0;     // drawn in a row
    int uploads_ = 0;
    int targetSwitches_ = 0;
    double uploadSeconds_ = 0;  // making new textures, this frame
    int outW_ = 0, outH_ = 0;
    SDL_BlendMode keepInside_, keepOutside_, premultipliedOver_;

    // This frame, as collected.
    SDL_Color background_{};
    // The camera's backdrop over the whole output (no texture: none).
    Texture2D* backdrop_ = nullptr;
    SDL_Vertex backdropQuad_[4]{};
    SDL_FRect view_{};
    SDL_Rect clip_{};
    SDL_Texture* screen_ = nullptr;
    std::vector<MaskDraw> masks_;
    std::vector<SpriteMask*> maskList_;
    struct Sortable {
        SpriteRenderer* sr;
        int order;
        float z;
        size_t seq;
    };
    std::vector<Sortable> sortable_;
    std::vector<DrawItem> batchView_;
    BatchScratch batchScratch_;
    std::vector<size_t> order_;
    std::vector<SpriteDraw> sprites_;
    std::vector<MaskedGroup> groups_;
    UiCollector uiCollector_;
    std::vector<UiDraw> ui_;
    MaskBakes bakes_;
    LogThrottle drawErrors_{3};
    // The software driver's quads cut small (SoftwareTiles.h), kept from frame to frame.
    std::vector<SDL_Vertex> tiles_;
    std::vector<int> tileIndices_;
    // What the frame shows, word by word, and the textures it names (held, so that no new
    // texture takes the address of one still named); and the same for the frame presented.
    std::vector<uint64_t> record_, presented_;
    std::vector<std::shared_ptr<Texture2D>> held_, presentedHeld_;
};

}  // namespace platform::sdl

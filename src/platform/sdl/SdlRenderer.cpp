/*
 * Draws the world with an SDL_Renderer in two phases. Collect turns the camera, sprites, masks and
 * UI into plain lists of quads and rects, and RecordFrame packs them into words that
 * DrawWorldIfChanged compares with the last drawn frame. Draw then paints from those lists:
 * background, sprites in order, UI. Masked sprites go through two offscreen targets, one for the
 * masks and one for the sprites they cut, or through baked textures when the driver lacks the
 * blend modes. Textures are uploaded on first use by TextureOf, and time left over goes to those
 * queued ahead.
 */
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/World.h"
#include "platform/render/ShapeCache.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureUploads.h"
#include "platform/sdl/EndPieces.h"
#include "platform/sdl/FrameRecord.h"
#include "platform/sdl/OutputGeometry.h"
#include "platform/sdl/SoftwareTiles.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace platform::sdl {
namespace {

// Two triangles, 0-1-2 and 0-2-3, for each of the up to three quads SplitAtEnds writes; Quad
// passes only as many as it needs.
constexpr int kQuads[18] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 8, 9, 10, 8, 10, 11};
constexpr int kSpriteTarget = 0, kMaskTarget = 1;
// Per frame, for textures made ahead of their first draw: a frame at 60 Hz keeps its
// headroom, and a 2.5 s loading screen still uploads far more than a level needs.
constexpr double kUploadAheadSeconds = 0.003;
// Drawn frames without a masked sprite before the offscreen targets go: a mask that comes back
// at once (a blink, a level's next step) finds them still there.
constexpr int kKeepTargetsFrames = 120;

// Both equations add; only the factors differ between the modes used here.
SDL_BlendMode Compose(SDL_BlendFactor colorSrc, SDL_BlendFactor colorDst, SDL_BlendFactor alphaSrc,
                      SDL_BlendFactor alphaDst) {
    return SDL_ComposeCustomBlendMode(colorSrc, colorDst, SDL_BLENDOPERATION_ADD, alphaSrc,
                                      alphaDst, SDL_BLENDOPERATION_ADD);
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    driver_ = info.name ? info.name : "";
    // Masked sprites are drawn into a target from transparent black with normal blending,
    // which leaves premultiplied colour; the mask scales colour and alpha alike, and the
    // result goes onto the frame premultiplied.
    keepInside_ = Compose(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ZERO,
                          SDL_BLENDFACTOR_SRC_ALPHA);
    // The mask's alpha scales what is already in the target: with a mask alpha of 0.25, a sprite
    // pixel at alpha 0.8 keeps 0.2 inside and 0.6 outside.
    keepOutside_ = Compose(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                           SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
    // The target's colour was already multiplied by its alpha, so the source factor is one; normal
    // blending would multiply it again and darken soft edges.
    premultipliedOver_ = Compose(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                 SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
    // A small throwaway target, made only to ask the driver whether it takes render targets and
    // the three blend modes.
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, 4, 4);
    tileQuads_ = driver_ == "software";
    cpuMasks_ = driver_ == "software" || !t;
    for (SDL_BlendMode mode : {keepInside_, keepOutside_, premultipliedOver_}) {
        // Once cpuMasks_ is true the call is skipped, which also keeps a null probe texture away
        // from SDL.
        cpuMasks_ = cpuMasks_ || SDL_SetTextureBlendMode(t, mode) != 0;
    }
    if (t) {
        SDL_DestroyTexture(t);
    }
    if (cpuMasks_) {
        Log::Info("Renderer: " + driver_ + " has no custom blend modes; masking on the CPU");
    }
    TextureUploads::SetEnabled(true);
    ShowShapesAtOutputSize();
}

void SdlRenderer::ShowShapesAtOutputSize() {
    // The CPU masking reads sprites' pixels at their authored size.
    if (!cpuMasks_) {
        SetShapeOutputScale(OutputPixelsPerUnit());
    }
}

// Does not destroy renderer_. Clearing alive_ tells the deleters made in TextureOf to leave their
// SDL textures alone from here on, since cached assets may be freed after the SDL renderer is
// gone.
SdlRenderer::~SdlRenderer() {
    SetShapeOutputScale(0);
    TextureUploads::SetEnabled(false);
    *alive_ = false;
    FreeTargets();
}

// Gives the SDL texture for tex, creating and filling it the first time and later sending only the
// changed rect. Returns null when SDL cannot create it; callers then skip the draw, and the next
// use tries again.
SDL_Texture* SdlRenderer::TextureOf(Texture2D& tex) {
    SDL_Texture* sdl = static_cast<SDL_Texture*>(tex.gpu.get());
    if (!sdl || !tex.uploadedOnce) {
        const auto start = std::chrono::steady_clock::now();
        // Adds the elapsed time in its destructor, so the early return on failure is counted too.
        // UploadAhead subtracts the total from its budget.
        struct Timed {
            std::chrono::steady_clock::time_point start;
            double& total;
            ~Timed() {
                total +=
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            }
        } timed{start, uploadSeconds_};
        sdl = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                tex.width(), tex.height());
        if (!sdl) {
            return nullptr;
        }
        SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(sdl, SDL_ScaleModeLinear);
        // The texture may outlive this renderer (assets are cached); only free it while the
        // renderer lives.
        std::weak_ptr<bool> alive = alive_;
        // The deleter holds alive_ weakly: it destroys the texture only if the flag still exists
        // and is still true.
        tex.gpu = std::shared_ptr<void>(sdl, [alive](void* p) {
            if (auto a = alive.lock(); a && *a) {
                SDL_DestroyTexture(static_cast<SDL_Texture*>(p));
            }
        });
        if (tex.hasPixels()) {
            SDL_UpdateTexture(sdl, nullptr, tex.data(), tex.rowBytes());
        }
        tex.uploadedOnce = true;
        // The whole texture has just gone up, so the pending rect is taken and dropped; otherwise
        // the next use would send it a second time.
        tex.TakePendingUpload();
        ++uploads_;
        // The CPU masking reads sprites' pixels; otherwise only painted textures need theirs.
        if (!tex.keepPixels && !cpuMasks_) {
            tex.ReleasePixels();
        }
        return sdl;
    }
    // Taking the rect also clears it, so each change is uploaded once.
    const PixelRect r = tex.TakePendingUpload();
    if (!r.Empty() && tex.hasPixels()) {
        const SDL_Rect rect{r.x, r.y, r.width, r.height};
        // Points at the rect's first pixel: with rows of 256 bytes, x 10 and y 2 start at 2 * 256
        // + 40 = 552. The pitch stays that of the full row.
        SDL_UpdateTexture(sdl, &rect, tex.data() + size_t(r.y) * tex.rowBytes() + size_t(r.x) * 4,
                          tex.rowBytes());
        ++uploads_;
    }
    return sdl;
}

// Every textured quad of sprites, masks and backdrop ends here. It becomes 4, 8 or 12 vertices, so
// 6, 12 or 18 indices, and the software driver gets them cut further into tiles.
void SdlRenderer::Quad(SDL_Texture* texture, const Texture2D& t, const SDL_Vertex v[4]) {
    SDL_Vertex pieces[12];
    const int n = SplitAtEnds(t, v, pieces);
    SDL_Vertex* drawn = pieces;
    int count = n;
    const int* indices = kQuads;
    int indexCount = n / 4 * 6;
    if (tileQuads_) {
        // The two vectors are members so that their memory is reused from quad to quad.
        tiles_.clear();
        tileIndices_.clear();
        TileForSoftware(pieces, n / 4, t.width(), t.height(), tiles_, tileIndices_);
        drawn = tiles_.data();
        count = int(tiles_.size());
        indices = tileIndices_.data();
        indexCount = int(tileIndices_.size());
    }
    // SDL drops the whole draw when a coordinate lies outside 0..1, by any rounding.
    for (int i = 0; i < count; ++i) {
        SDL_FPoint& uv = drawn[i].tex_coord;
        uv.x = std::clamp(uv.x, 0.0f, 1.0f);
        uv.y = std::clamp(uv.y, 0.0f, 1.0f);
    }
    Drew(SDL_RenderGeometry(renderer_, texture, drawn, count, indices, indexCount), "a quad");
}

// Takes the status of an SDL draw call and must run right after it, while SDL_GetError still
// describes that call. drawErrors_ decides what is logged: an empty line means stay quiet.
void SdlRenderer::Drew(int status, const char* what) {
    if (status == 0) {
        return;
    }
    // A draw that SDL refuses leaves a hole in the frame: never silently.
    const std::string line =
        drawErrors_.Pass(std::string("Renderer: cannot draw ") + what + ": " + SDL_GetError());
    if (!line.empty()) {
        Log::Error(line);
    }
}

void SdlRenderer::FreeTargets() {
    // By reference, so that the stored pointers become null and PlaceTargets sees that they are
    // missing.
    for (SDL_Texture*& t : targets_) {
        if (t) {
            SDL_DestroyTexture(t);
        }
        t = nullptr;
    }
    targetW_ = targetH_ = 0;
}

bool SdlRenderer::PlaceTargets(const SDL_Rect& area) {
    // Sized to what is masked, in steps, so that a sprite moving or growing a little keeps
    // them; the whole output only when the masked area needs it.
    const auto step = [](int need, int most) { return std::min(most, (need + 63) / 64 * 64); };
    // Rounded up to a multiple of 64 but never past the output: a need of 100 gives 128, and 710
    // in an output 720 wide gives 720.
    const int w = step(area.w, outW_), h = step(area.h, outH_);
    if (w > targetW_ || h > targetH_) {
        FreeTargets();
        targetW_ = std::max(w, std::min(targetW_, outW_));
        targetH_ = std::max(h, std::min(targetH_, outH_));
    }
    for (SDL_Texture*& t : targets_) {
        if (!t) {
            t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET,
                                  targetW_, targetH_);
            // Draw then finds masksDrawn_ still false and falls back to unmasked sprites.
            if (!t) {
                return false;
            }
            // Copied pixel for pixel.
            SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
        }
    }
    // The targets' pixel (0, 0) is the area's first one.
    targetX_ = area.x;
    targetY_ = area.y;
    return true;
}

// From output pixels to the targets' own: with the area at (200, 100), a rect at (210, 130) lands
// at (10, 30). Valid only after PlaceTargets has run for this frame.
SDL_Rect SdlRenderer::InTarget(const SDL_Rect& r) const {
    return {r.x - targetX_, r.y - targetY_, r.w, r.h};
}

// Shifts the positions by the same origin as InTarget; texture coordinates stay as they are.
void SdlRenderer::QuadInTarget(SDL_Texture* texture, const Texture2D& t, const SDL_Vertex v[4]) {
    SDL_Vertex moved[4];
    for (int i = 0; i < 4; ++i) {
        moved[i] = v[i];
        moved[i].position.x -= float(targetX_);
        moved[i].position.y -= float(targetY_);
    }
    Quad(texture, t, moved);
}

// Does nothing when the target is already set, so targetSwitches_ counts only real changes.
bool SdlRenderer::SwitchTarget(SDL_Texture* target) {
    if (SDL_GetRenderTarget(renderer_) == target) {
        return true;
    }
    ++targetSwitches_;
    return SDL_SetRenderTarget(renderer_, target) == 0;
}

// The order matters: CollectView sets the clip that CollectSprites cuts its boxes to, the sprites
// decide whether masks are needed, and RecordFrame reads the finished lists.
void SdlRenderer::Collect(World& world) {
    CollectView();
    const bool anyMasked = CollectSprites(world);
    CollectMasks(world, anyMasked);
    CollectUi(world);
    RecordFrame();
}

// Reads the output size, camera and play area anew for each frame, since the window may have been
// resized. A null backdrop_ means that only the background colour is drawn.
void SdlRenderer::CollectView() {
    SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
    const Camera* cam = Camera::main();
    const Color bg = cam ? cam->background : Color{0.96f, 0.93f, 0.86f, 1};
    background_ = {Byte(bg.r), Byte(bg.g), Byte(bg.b), 255};
    view_ = ToSdlRect(LetterboxViewport(Screen::width, Screen::height));
    ShowShapesAtOutputSize();
    backdrop_ = nullptr;
    if (Sprite* s = cam ? cam->backdrop.get() : nullptr) {
        backdrop_ = s->texture.get();
        BackdropQuad(*s, outW_, outH_, backdropQuad_);
        PutTexture(record_, held_, s->texture);
        PutQuad(record_, backdropQuad_);
    }
    clip_ = {static_cast<int>(view_.x), static_cast<int>(view_.y),
             static_cast<int>(std::ceil(view_.w)), static_cast<int>(std::ceil(view_.h))};
}

bool SdlRenderer::CollectSprites(World& world) {
    // Painter's order: sorting order, farther first, then creation order, as the pointer pick
    // sees it. Sprites sharing a texture are then drawn together wherever nothing in between
    // overlaps them, so the renderer can batch them.
    sortable_.clear();
    world.ForEach<SpriteRenderer>([&](SpriteRenderer* sr) {
        // Fully transparent sprites are dropped here, so they cost neither a draw nor a place in
        // the record.
        if (sr->enabled() && sr->GetSprite() && sr->color.a > 0) {
            sortable_.push_back(
                {sr, sr->sortingOrder, sr->transform().position().z, sortable_.size()});
        }
    });
    // Entries of (order, z) as (1, 2), (1, 5), (0, 0) come out as (0, 0), (1, 5), (1, 2).
    // std::sort does not keep equal elements in place, so seq settles ties and stops such sprites
    // from swapping between frames.
    std::sort(sortable_.begin(), sortable_.end(), [](const Sortable& a, const Sortable& b) {
        if (a.order != b.order) {
            return a.order < b.order;
        }
        if (a.z != b.z) {
            return a.z > b.z;
        }
        return a.seq < b.seq;
    });
    // batchView_ runs parallel to sortable_, so the indices that come back in order_ pick from
    // either.
    batchView_.clear();
    for (const Sortable& i : sortable_) {
        batchView_.push_back({i.sr->GetSprite()->texture.get(), i.sr->WorldBounds(),
                              i.sr->maskInteraction != SpriteMaskInteraction::None});
    }
    BatchByTexture(batchView_, batchScratch_, order_);
    sprites_.clear();
    bool anyMasked = false;
    for (size_t i : order_) {
        SpriteRenderer& sr = *sortable_[i].sr;
        Sprite& s = *sr.GetSprite();
        SpriteDraw d{&sr, s.texture.get(), {}, {}, static_cast<int>(sr.maskInteraction)};
        const SDL_Color col{Byte(sr.color.r), Byte(sr.color.g), Byte(sr.color.b), Byte(sr.color.a)};
        SpriteQuad(s, sr.transform(), col, sr.flipX, sr.flipY, d.v);
        // Only masked sprites use the box, as the area their group needs offscreen.
        d.box = BoxOf(d.v, clip_);
        anyMasked = anyMasked || d.mask != 0;
        sprites_.push_back(d);
    }
    return anyMasked;
}

// With no masked sprite on screen both lists stay empty, so a mask moving on its own does not
// change the record or cause a redraw.
void SdlRenderer::CollectMasks(World& world, bool anyMasked) {
    masks_.clear();
    maskList_.clear();
    if (!anyMasked) {
        return;
    }
    world.ForEach<SpriteMask>([&](SpriteMask* m) {
        Sprite* s = m->GetSprite();
        if (!m->enabled() || !s) {
            return;
        }
        MaskDraw d{m, s->texture.get(), {}};
        // A mask draws with its own transform, as coverage only.
        SpriteQuad(*s, m->transform(), {255, 255, 255, 255}, false, false, d.v);
        // The two lists serve the two ways of masking: masks_ is drawn into the mask target,
        // maskList_ goes to the CPU bakes.
        masks_.push_back(d);
        maskList_.push_back(m);
    });
}

void SdlRenderer::CollectUi(World& world) {
    ui_.clear();
    for (const UiItem& item : uiCollector_.Collect(world)) {
        const Color base = item.graphic->color;
        const float a = base.a * item.alpha;
        // Too faint to show, so it is left out of both the drawing and the record.
        if (a <= 0.001f) {
            continue;
        }
        // The angle changes sign because SDL turns clockwise for positive degrees. Without a
        // texture the entry is a plain filled rect, which is what an Image with no sprite becomes.
        UiDraw d{nullptr,
                 nullptr,
                 false,
                 {},
                 {},
                 -item.rotation,
                 {Byte(base.r), Byte(base.g), Byte(base.b), Byte(a)}};
        if (auto* img = dynamic_cast<Image*>(item.graphic)) {
            Image::Quad q;
            if (!img->ComputeQuad(item.screen, q)) {
                continue;
            }
            d.dst = ToSdlRect(q.screen);
            if (Sprite* s = img->GetSprite()) {
                d.art = s->texture;
                d.texture = s->texture.get();
                d.source = true;
                d.src = {q.source.x, q.source.y, q.source.width, q.source.height};
            }
        } else if (auto* text = dynamic_cast<Text*>(item.graphic)) {
            // d.art shares ownership of the bitmap, so it lives until the list is drawn and
            // replaced.
            d.art = text->Render(item.screen, item.pixelScale);
            if (!d.art) {
                continue;
            }
            d.texture = d.art.get();
            d.dst = ToSdlRect(item.screen);
            // Drawn pixel for pixel: on whole pixels, or the GL driver's filtering blurs it.
            d.dst.x = std::round(d.dst.x);
            d.dst.y = std::round(d.dst.y);
            // The bitmap's own size replaces the item's, which may be fractional, so that one
            // texel covers one pixel.
            d.dst.w = float(d.art->width());
            d.dst.h = float(d.art->height());
        } else {
            continue;
        }
        ui_.push_back(std::move(d));
    }
}

// Two frames count as equal when these words match, so anything new that changes how a sprite,
// mask or UI entry is drawn must be written here too. List order is part of the record, so a
// change in stacking shows as well.
void SdlRenderer::RecordFrame() {
    record_.clear();
    // Textures are recorded by address. Holding them keeps an address from being reused by a new
    // texture, which could pass for the old one.
    held_.clear();
    // Two sizes share one word. The cast to uint32_t stops a negative value from spreading its
    // sign bits over the upper half.
    PutWord(record_, (uint64_t(uint32_t(outW_)) << 32) | uint32_t(outH_));
    PutWord(record_, (uint64_t(uint32_t(Screen::width)) << 32) | uint32_t(Screen::height));
    PutWord(record_, Packed(background_));
    PutFloat(record_, view_.x);
    PutFloat(record_, view_.y);
    PutFloat(record_, view_.w);
    PutFloat(record_, view_.h);
    for (const SpriteDraw& d : sprites_) {
        // Writes the texture's version along with its address, so repainting a texture changes the
        // record even though no quad moved.
        PutTexture(record_, held_, d.renderer->GetSprite()->texture);
        PutQuad(record_, d.v);
        PutWord(record_, uint64_t(d.mask));
    }
    for (const MaskDraw& d : masks_) {
        PutTexture(record_, held_, d.mask->GetSprite()->texture);
        PutQuad(record_, d.v);
    }
    for (const UiDraw& d : ui_) {
        if (d.art) {
            PutTexture(record_, held_, d.art);
        }
        if (d.source) {
            PutWord(record_, (uint64_t(uint32_t(d.src.x)) << 32) | uint32_t(d.src.y));
            PutWord(record_, (uint64_t(uint32_t(d.src.w)) << 32) | uint32_t(d.src.h));
        }
        PutFloat(record_, d.dst.x);
        PutFloat(record_, d.dst.y);
        PutFloat(record_, d.dst.w);
        PutFloat(record_, d.dst.h);
        PutFloat(record_, float(d.angle));
        PutWord(record_, Packed(d.color));
    }
}

// Gathers neighbouring sprites with the same mask setting: settings 0, 1, 1, 0, 2 give the groups
// [1, 3) and [4, 5), with end exclusive. An unmasked sprite ends a group, since it has to be
// painted between its neighbours. Draw relies on the groups being in sprite order.
void SdlRenderer::FindMaskedGroups() {
    groups_.clear();
    for (size_t i = 0; i < sprites_.size();) {
        const int mask = sprites_[i].mask;
        if (mask == 0) {
            ++i;
            continue;
        }
        MaskedGroup g{i,
                      i,
                      {0, 0, 0, 0},
                      mask == static_cast<int>(SpriteMaskInteraction::VisibleInsideMask),
                      false};
        for (; g.end < sprites_.size() && sprites_[g.end].mask == mask; ++g.end) {
            g.box = UnionOf(g.box, sprites_[g.end].box);
        }
        groups_.push_back(g);
        i = g.end;
    }
}

// Draws all masks once into the mask target, over the area that the groups need together.
// Overlapping masks blend into one coverage. On failure masksDrawn_ stays false, and
// DrawGroupOffscreen then refuses to run.
void SdlRenderer::DrawMaskUnion() {
    SDL_Rect all{0, 0, 0, 0};
    for (const MaskedGroup& g : groups_) {
        all = UnionOf(all, g.box);
    }
    if (SDL_RectEmpty(&all) || !PlaceTargets(all) || !SwitchTarget(targets_[kMaskTarget])) {
        return;
    }
    const SDL_Rect box = InTarget(all);
    SDL_RenderSetClipRect(renderer_, &box);
    // Without blending the fill overwrites old pixels with transparent black; blended, a colour of
    // alpha 0 would leave last frame's contents.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderFillRect(renderer_, &box);
    for (const MaskDraw& m : masks_) {
        if (SDL_Texture* tex = TextureOf(*m.texture)) {
            QuadInTarget(tex, *m.texture, m.v);
        }
    }
    masksDrawn_ = true;
}

// Draws a group's sprites into its box of the sprite target, then scales them by the mask's alpha.
// Needs DrawMaskUnion first in the same frame. g.drawn is set only when this has run, and Draw
// reads it to choose between copying the result and drawing unmasked.
void SdlRenderer::DrawGroupOffscreen(MaskedGroup& g) {
    SDL_Texture* target = targets_[kSpriteTarget];
    SDL_Texture* mask = targets_[kMaskTarget];
    if (SDL_RectEmpty(&g.box) || !masksDrawn_ || !target || !mask || !SwitchTarget(target)) {
        return;
    }
    const SDL_Rect box = InTarget(g.box);
    SDL_RenderSetClipRect(renderer_, &box);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderFillRect(renderer_, &box);
    for (size_t i = g.begin; i < g.end; ++i) {
        if (SDL_Texture* tex = TextureOf(*sprites_[i].texture)) {
            QuadInTarget(tex, *sprites_[i].texture, sprites_[i].v);
        }
    }
    // Set for each group, as one may show its sprites inside the masks and the next outside.
    SDL_SetTextureBlendMode(mask, g.inside ? keepInside_ : keepOutside_);
    // Both targets share one origin, so the same box is source and destination.
    Drew(SDL_RenderCopy(renderer_, mask, &box, &box), "a mask");
    g.drawn = true;
}

// Draws a texture with the masks already applied to its pixels. The positions and tint come from
// the collected quad; only the texture coordinates are replaced.
void SdlRenderer::DrawCpuMasked(const SpriteDraw& d) {
    Texture2D* baked = bakes_.Get(*d.renderer, maskList_);
    SDL_Texture* tex = baked ? TextureOf(*baked) : nullptr;
    if (!tex) {
        return;
    }
    // The bake covers the sprite's rect: the whole texture.
    const SpriteRenderer& sr = *d.renderer;
    // Flips have to be applied again, because the coordinates that carried them are replaced:
    // unflipped, u runs 0 to 1 and v is 1 at the bottom.
    const float u0 = sr.flipX ? 1.f : 0.f, u1 = 1 - u0;
    const float vb = sr.flipY ? 0.f : 1.f, vt = 1 - vb;
    const float uv[4][2] = {{u0, vb}, {u1, vb}, {u1, vt}, {u0, vt}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = d.v[i];
        v[i].tex_coord = {uv[i][0], uv[i][1]};
    }
    Quad(tex, *baked, v);
}

void SdlRenderer::Draw() {
    // The caller may be drawing into a target of its own, so this one is restored after offscreen
    // work, not simply the window.
    screen_ = SDL_GetRenderTarget(renderer_);
    targetSwitches_ = 0;
    masksDrawn_ = false;
    groups_.clear();
    if (!cpuMasks_) {
        FindMaskedGroups();
    }
    // The two targets are worth keeping only while masks are on screen.
    framesWithoutMasks_ = groups_.empty() ? framesWithoutMasks_ + 1 : 0;
    // Equality rather than "at least", so the targets are freed once and not on every later frame.
    if (framesWithoutMasks_ == kKeepTargetsFrames) {
        FreeTargets();
    }
    if (!groups_.empty()) {
        // The masks once, then every run of masked sprites into its own box, before the
        // frame: the frame itself is drawn without switching targets unless two runs overlap.
        DrawMaskUnion();
        SDL_Rect taken{0, 0, 0, 0};
        for (MaskedGroup& g : groups_) {
            if (SDL_RectEmpty(&taken) || !SDL_HasIntersection(&taken, &g.box)) {
                DrawGroupOffscreen(g);
                taken = UnionOf(taken, g.box);
            }
        }
        SwitchTarget(screen_);
    }
    // The camera's background and backdrop reach every edge; the world keeps to the play area.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, background_.r, background_.g, background_.b, 255);
    SDL_RenderClear(renderer_);
    if (backdrop_) {
        if (SDL_Texture* tex = TextureOf(*backdrop_)) {
            Quad(tex, *backdrop_, backdropQuad_);
        }
    }
    SDL_RenderSetClipRect(renderer_, &clip_);

    size_t next = 0;  // the next group
    for (size_t i = 0; i < sprites_.size(); ++i) {
        const SpriteDraw& d = sprites_[i];
        if (d.mask == 0) {
            if (SDL_Texture* tex = TextureOf(*d.texture)) {
                Quad(tex, *d.texture, d.v);
            }
            continue;
        }
        if (cpuMasks_) {
            DrawCpuMasked(d);
            continue;
        }
        // FindMaskedGroups walked the same list, so the next group begins at this very sprite.
        MaskedGroup& g = groups_[next++];
        if (SDL_RectEmpty(&g.box)) {
            // The loop's own increment then moves on to the first sprite after the group.
            i = g.end - 1;
            continue;
        }
        // Drawing a group here interrupts the frame, so the target and the play area's clip are
        // put back before anything else is painted.
        if (!g.drawn) {
            DrawGroupOffscreen(g);
            SwitchTarget(screen_);
            SDL_RenderSetClipRect(renderer_, &clip_);
        }
        if (g.drawn) {
            SDL_Texture* target = targets_[kSpriteTarget];
            SDL_SetTextureBlendMode(target, premultipliedOver_);
            // The source is in the targets' pixels and the destination in the output's; both have
            // the same size, so nothing is scaled.
            const SDL_Rect from = InTarget(g.box);
            Drew(SDL_RenderCopy(renderer_, target, &from, &g.box), "masked sprites");
        } else {
            // No render targets: unmasked rather than not at all.
            for (size_t k = g.begin; k < g.end; ++k) {
                if (SDL_Texture* tex = TextureOf(*sprites_[k].texture)) {
                    Quad(tex, *sprites_[k].texture, sprites_[k].v);
                }
            }
        }
        i = g.end - 1;
    }
    // The UI reaches past the play area to the screen's edges.
    SDL_RenderSetClipRect(renderer_, nullptr);
    DrawUi();
    if (cpuMasks_) {
        bakes_.EndFrame();
    }
}

void SdlRenderer::DrawUi() {
    for (const UiDraw& d : ui_) {
        if (!d.texture) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, d.color.r, d.color.g, d.color.b, d.color.a);
            SDL_RenderFillRectF(renderer_, &d.dst);
            continue;
        }
        SDL_Texture* tex = TextureOf(*d.texture);
        if (!tex) {
            continue;
        }
        // The source rect is in the art's pixels, which a plain copy would look up in the narrower
        // texture; UiPieces goes through Quad, which maps them.
        if (d.source && d.texture->endColumns() > 0) {
            UiPieces(tex, d);
            continue;
        }
        // SDL keeps the tint on the texture rather than taking it with the draw, which is why a
        // shared one is set back to white below.
        SDL_SetTextureColorMod(tex, d.color.r, d.color.g, d.color.b);
        SDL_SetTextureAlphaMod(tex, d.color.a);
        Drew(SDL_RenderCopyExF(renderer_, tex, d.source ? &d.src : nullptr, &d.dst, d.angle,
                               nullptr, SDL_FLIP_NONE),
             "an image");
        if (d.source) {
            // Sprites are shared; labels own their bitmaps.
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
        }
    }
}

void SdlRenderer::UiPieces(SDL_Texture* tex, const UiDraw& d) {
    // The rect turned about its centre as SDL_RenderCopyEx turns it (clockwise on screen),
    // tinted through the vertices; the source rect is in the art's pixels.
    const Texture2D& t = *d.texture;
    const float cx = d.dst.x + d.dst.w / 2, cy = d.dst.y + d.dst.h / 2;
    const double turn = d.angle * 3.14159265358979323846 / 180;
    // With y down, this rotation is clockwise on screen: at 90 degrees a point 10 right of the
    // centre moves to 10 below it.
    const float c = float(std::cos(turn)), s = float(std::sin(turn));
    const float aw = float(t.artWidth()), ah = float(t.artHeight());
    const float u0 = d.src.x / aw, u1 = (d.src.x + d.src.w) / aw;
    // The source rect counts from the top, as texture coordinates do, so unlike in SpriteQuad v
    // needs no flip.
    const float v0 = d.src.y / ah, v1 = (d.src.y + d.src.h) / ah;
    const float corner[4][4] = {{-1, 1, u0, v1}, {1, 1, u1, v1}, {1, -1, u1, v0}, {-1, -1, u0, v0}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const float dx = corner[i][0] * d.dst.w / 2, dy = corner[i][1] * d.dst.h / 2;
        v[i].position = {cx + dx * c - dy * s, cy + dx * s + dy * c};
        v[i].color = d.color;
        v[i].tex_coord = {corner[i][2], corner[i][3]};
    }
    Quad(tex, t, v);
}

void SdlRenderer::UploadAhead(double budgetSeconds) {
    using Clock = std::chrono::steady_clock;
    // What this frame's draws uploaded already counts.
    const auto until = Clock::now() + std::chrono::duration<double>(budgetSeconds - uploadSeconds_);
    // The clock is checked before each texture, so the last one may run over. If drawing used 2 ms
    // of the 3, about 1 ms is left; if it used more, the limit has already passed and nothing is
    // uploaded.
    while (Clock::now() < until) {
        std::shared_ptr<Texture2D> tex = TextureUploads::Next();
        if (!tex) {
            break;
        }
        // A draw may have uploaded it while it waited in the queue.
        if (!tex->uploadedOnce) {
            TextureOf(*tex);
        }
    }
}

// Draws unconditionally, without consulting the last frame's record. The counters start over here
// so that they cover a single frame.
void SdlRenderer::DrawWorld(World& world) {
    uploads_ = 0;
    uploadSeconds_ = 0;
    Collect(world);
    Draw();
    UploadAhead(kUploadAheadSeconds);
}

// Returns whether anything was drawn; on false the render target has not been touched by Draw.
// Collecting still happens every time, as the record is built from it.
bool SdlRenderer::DrawWorldIfChanged(World& world) {
    uploads_ = 0;
    uploadSeconds_ = 0;
    Collect(world);
    const bool changed = presented_.empty() || record_ != presented_;
    if (changed) {
        Draw();
        // Swapping hands the old buffers to the next Collect for reuse. presentedHeld_ has to move
        // together with presented_, because it keeps the textures behind the recorded addresses
        // alive.
        presented_.swap(record_);
        presentedHeld_.swap(held_);
    } else {
        targetSwitches_ = 0;
    }
    // Textures made ahead of their first draw go up even while the picture stands still.
    UploadAhead(kUploadAheadSeconds);
    return changed;
}

// Copies the current render target into packed RGBA rows. On failure it logs and returns an image
// of size 0 by 0 with no pixels, so callers should check the size.
DecodedImage SdlRenderer::ReadPixels() {
    DecodedImage img;
    SDL_GetRendererOutputSize(renderer_, &img.width, &img.height);
    img.rgba.resize(size_t(img.width) * img.height * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, img.rgba.data(),
                             img.width * 4) != 0) {
        Log::Error(std::string("Renderer: cannot read pixels: ") + SDL_GetError());
        img.rgba.clear();
        img.width = img.height = 0;
    }
    return img;
}

}  // namespace platform::sdl

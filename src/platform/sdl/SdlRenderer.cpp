#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/render/DrawOrder.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureUploads.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"

namespace platform::sdl {
namespace {

// Per frame, for textures made ahead of their first draw: a frame at 60 Hz keeps its
// headroom, and a 2.5 s loading screen still uploads far more than a level needs.
constexpr double kUploadAheadSeconds = 0.003;

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_FPoint ToSdl(Vec2 screen) {
    return {screen.x, static_cast<float>(Screen::height) - screen.y};
}

Vec2 WorldToScreenPx(Vec2 world) {
    if (Camera* cam = Camera::main()) {
        return cam->WorldToScreenPoint({world.x, world.y, 0}).xy();
    }
    const Rect v = LetterboxViewport(Screen::width, Screen::height);
    const float ppu = v.height / (2 * kReferenceHalfHeight);
    return {v.x + v.width / 2 + world.x * ppu, v.y + v.height / 2 + world.y * ppu};
}

SDL_FRect ToSdlRect(Rect r) {
    return {r.x, static_cast<float>(Screen::height) - (r.y + r.height), r.width, r.height};
}

// Mask coverage of a world point: the union of the masks' alpha.
float MaskCoverage(const std::vector<SpriteMask*>& masks, Vec2 world) {
    float keep = 1;
    for (SpriteMask* m : masks) {
        const Sprite* s = m->GetSprite();
        const Vec3 local = m->transform().InverseTransformPoint({world.x, world.y, 0});
        const Rect b = s->localBounds();
        const float u = (local.x - b.x) / b.width, v = (local.y - b.y) / b.height;
        if (u < 0 || v < 0 || u >= 1 || v >= 1) {
            continue;
        }
        const int px = s->rect.x + static_cast<int>(u * s->rect.width);
        const int py = s->rect.y + static_cast<int>(v * s->rect.height);
        keep *= 1 - s->texture->GetPixel(px, py).a;
    }
    return 1 - keep;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    driver_ = info.name ? info.name : "";
    const SDL_BlendMode probe = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
        SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, 4, 4);
    cpuMasks_ = driver_ == "software" || !t || SDL_SetTextureBlendMode(t, probe) != 0;
    if (t) {
        SDL_DestroyTexture(t);
    }
    if (cpuMasks_) {
        Log::Info("Renderer: " + driver_ + " has no custom blend modes; masking on the CPU");
    }
    TextureUploads::SetEnabled(true);
}

SdlRenderer::~SdlRenderer() {
    TextureUploads::SetEnabled(false);
    *alive_ = false;
    for (SDL_Texture*& t : targets_) {
        if (t) {
            SDL_DestroyTexture(t);
        }
        t = nullptr;
    }
}

SDL_Texture* SdlRenderer::TextureOf(Texture2D& tex) {
    SDL_Texture* sdl = static_cast<SDL_Texture*>(tex.gpu.get());
    if (!sdl || !tex.uploadedOnce) {
        const auto start = std::chrono::steady_clock::now();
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
        tex.gpu = std::shared_ptr<void>(sdl, [alive](void* p) {
            if (auto a = alive.lock(); a && *a) {
                SDL_DestroyTexture(static_cast<SDL_Texture*>(p));
            }
        });
        if (tex.hasPixels()) {
            SDL_UpdateTexture(sdl, nullptr, tex.data(), tex.rowBytes());
        }
        tex.uploadedOnce = true;
        tex.TakePendingUpload();
        ++uploads_;
        // The CPU masking reads sprites' pixels; otherwise only painted textures need theirs.
        if (!tex.keepPixels && !cpuMasks_) {
            tex.ReleasePixels();
        }
        return sdl;
    }
    const PixelRect r = tex.TakePendingUpload();
    if (!r.Empty() && tex.hasPixels()) {
        const SDL_Rect rect{r.x, r.y, r.width, r.height};
        SDL_UpdateTexture(sdl, &rect, tex.data() + size_t(r.y) * tex.rowBytes() + size_t(r.x) * 4,
                          tex.rowBytes());
        ++uploads_;
    }
    return sdl;
}

void SdlRenderer::DrawSprite(SpriteRenderer& sr, bool masked) {
    Sprite* s = sr.GetSprite();
    SDL_Texture* tex = TextureOf(*s->texture);
    if (!tex) {
        return;
    }
    Vec2 c[4];
    SpriteWorldCorners(*s, sr.transform(), c);
    const float tw = float(s->texture->width()), th = float(s->texture->height());
    float u0 = s->rect.x / tw, u1 = (s->rect.x + s->rect.width) / tw;
    float vb = (th - s->rect.y) / th, vt = (th - s->rect.y - s->rect.height) / th;
    if (sr.flipX) {
        std::swap(u0, u1);
    }
    if (sr.flipY) {
        std::swap(vb, vt);
    }
    const SDL_Color col{Byte(sr.color.r), Byte(sr.color.g), Byte(sr.color.b), Byte(sr.color.a)};
    const float uv[4][2] = {{u0, vb}, {u1, vb}, {u1, vt}, {u0, vt}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = ToSdl(WorldToScreenPx(c[i]));
        v[i].color = col;
        v[i].tex_coord = {uv[i][0], uv[i][1]};
    }
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    // Into a mask target the sprite is copied as it is, so the mask only changes alpha.
    SDL_SetTextureBlendMode(tex, masked ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, tex, v, 4, idx, 6);
    if (masked) {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    }
}

SDL_Texture* SdlRenderer::Target(int slot) {
    if (targetW_ != outW_ || targetH_ != outH_) {
        for (SDL_Texture*& t : targets_) {
            if (t) {
                SDL_DestroyTexture(t);
            }
            t = nullptr;
        }
        targetW_ = outW_;
        targetH_ = outH_;
    }
    if (!targets_[slot]) {
        targets_[slot] = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888,
                                           SDL_TEXTUREACCESS_TARGET, outW_, outH_);
    }
    return targets_[slot];
}

void SdlRenderer::DrawMasked(SpriteRenderer& sr, World& world) {
    std::vector<SpriteMask*> masks;
    for (SpriteMask* m : world.FindAll<SpriteMask>()) {
        if (m->enabled() && m->GetSprite()) {
            masks.push_back(m);
        }
    }
    const bool inside = sr.maskInteraction == SpriteMaskInteraction::VisibleInsideMask;
    if (cpuMasks_) {
        // Multiply the sprite's alpha by the coverage of each of its texels, on the CPU.
        Sprite* s = sr.GetSprite();
        auto copy = std::make_shared<Texture2D>(s->rect.width, s->rect.height);
        for (int y = 0; y < s->rect.height; ++y) {
            for (int x = 0; x < s->rect.width; ++x) {
                Color c = s->texture->GetPixel(s->rect.x + x, s->rect.y + y);
                const Rect b = s->localBounds();
                const Vec3 local{b.x + (x + 0.5f) / s->pixelsPerUnit,
                                 b.y + (y + 0.5f) / s->pixelsPerUnit, 0};
                const float cover = MaskCoverage(masks, sr.transform().TransformPoint(local).xy());
                c.a *= inside ? cover : 1 - cover;
                copy->SetPixel(x, y, c);
            }
        }
        auto sprite = Sprite::Create(copy, s->pivot, s->pixelsPerUnit);
        // Draw through a stand-in that shares the transform of the real one.
        Vec2 c[4];
        SpriteWorldCorners(*sprite, sr.transform(), c);
        SDL_Texture* tex = TextureOf(*copy);
        const SDL_Color col{Byte(sr.color.r), Byte(sr.color.g), Byte(sr.color.b), Byte(sr.color.a)};
        const float uv[4][2] = {{sr.flipX ? 1.f : 0.f, 1},
                                {sr.flipX ? 0.f : 1.f, 1},
                                {sr.flipX ? 0.f : 1.f, 0},
                                {sr.flipX ? 1.f : 0.f, 0}};
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i) {
            v[i].position = ToSdl(WorldToScreenPx(c[i]));
            v[i].color = col;
            v[i].tex_coord = {uv[i][0], sr.flipY ? 1 - uv[i][1] : uv[i][1]};
        }
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer_, tex, v, 4, idx, 6);
        return;
    }
    SDL_Texture* spriteTarget = Target(0);
    SDL_Texture* maskTarget = Target(1);
    if (!spriteTarget || !maskTarget) {
        DrawSprite(sr, false);
        return;
    }
    SDL_Texture* screen = SDL_GetRenderTarget(renderer_);
    // 1. The masks' union, as alpha.
    SDL_SetRenderTarget(renderer_, maskTarget);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    for (SpriteMask* m : masks) {
        // A mask draws with its own transform.
        Sprite* s = m->GetSprite();
        SDL_Texture* tex = TextureOf(*s->texture);
        Vec2 c[4];
        SpriteWorldCorners(*s, m->transform(), c);
        const float tw = float(s->texture->width()), th = float(s->texture->height());
        const float u0 = s->rect.x / tw, u1 = (s->rect.x + s->rect.width) / tw;
        const float vb = (th - s->rect.y) / th, vt = (th - s->rect.y - s->rect.height) / th;
        const float uv[4][2] = {{u0, vb}, {u1, vb}, {u1, vt}, {u0, vt}};
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i) {
            v[i].position = ToSdl(WorldToScreenPx(c[i]));
            v[i].color = {255, 255, 255, 255};
            v[i].tex_coord = {uv[i][0], uv[i][1]};
        }
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer_, tex, v, 4, idx, 6);
    }
    // 2. The sprite alone.
    SDL_SetRenderTarget(renderer_, spriteTarget);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    DrawSprite(sr, true);
    // 3. Keep the sprite's colour; scale its alpha by the mask (or by what the mask leaves).
    const SDL_BlendMode mode = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
        inside ? SDL_BLENDFACTOR_SRC_ALPHA : SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
        SDL_BLENDOPERATION_ADD);
    SDL_SetTextureBlendMode(maskTarget, mode);
    SDL_RenderCopy(renderer_, maskTarget, nullptr, nullptr);
    // 4. Onto the frame with normal blending.
    SDL_SetRenderTarget(renderer_, screen);
    SDL_SetTextureBlendMode(spriteTarget, SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(renderer_, spriteTarget, nullptr, nullptr);
}

void SdlRenderer::DrawUi(World& world) {
    for (const UiItem& item : CollectUi(world)) {
        const Color base = item.graphic->color;
        const float a = base.a * item.alpha;
        if (a <= 0.001f) {
            continue;
        }
        if (auto* img = dynamic_cast<Image*>(item.graphic)) {
            Image::Quad q;
            if (!img->ComputeQuad(item.screen, q)) {
                continue;
            }
            const SDL_FRect dst = ToSdlRect(q.screen);
            if (Sprite* s = img->GetSprite()) {
                SDL_Texture* tex = TextureOf(*s->texture);
                if (!tex) {
                    continue;
                }
                const SDL_Rect src{q.source.x, q.source.y, q.source.width, q.source.height};
                SDL_SetTextureColorMod(tex, Byte(base.r), Byte(base.g), Byte(base.b));
                SDL_SetTextureAlphaMod(tex, Byte(a));
                SDL_RenderCopyExF(renderer_, tex, &src, &dst, -item.rotation, nullptr,
                                  SDL_FLIP_NONE);
                SDL_SetTextureColorMod(tex, 255, 255, 255);
                SDL_SetTextureAlphaMod(tex, 255);
            } else {
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer_, Byte(base.r), Byte(base.g), Byte(base.b),
                                       Byte(a));
                SDL_RenderFillRectF(renderer_, &dst);
            }
        } else if (auto* text = dynamic_cast<Text*>(item.graphic)) {
            auto bitmap = text->Render(item.screen, item.pixelScale);
            if (!bitmap) {
                continue;
            }
            SDL_Texture* tex = TextureOf(*bitmap);
            if (!tex) {
                continue;
            }
            SDL_FRect dst = ToSdlRect(item.screen);
            dst.w = float(bitmap->width());
            dst.h = float(bitmap->height());
            dst.y = float(Screen::height) - (item.screen.y + item.screen.height);
            SDL_SetTextureColorMod(tex, Byte(base.r), Byte(base.g), Byte(base.b));
            SDL_SetTextureAlphaMod(tex, Byte(a));
            SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, -item.rotation, nullptr,
                              SDL_FLIP_NONE);
        }
    }
}

void SdlRenderer::UploadAhead(double budgetSeconds) {
    using Clock = std::chrono::steady_clock;
    // What this frame's draws uploaded already counts.
    const auto until = Clock::now() + std::chrono::duration<double>(budgetSeconds - uploadSeconds_);
    while (Clock::now() < until) {
        std::shared_ptr<Texture2D> tex = TextureUploads::Next();
        if (!tex) {
            break;
        }
        if (!tex->uploadedOnce) {
            TextureOf(*tex);
        }
    }
}

void SdlRenderer::DrawWorld(World& world) {
    uploads_ = 0;
    uploadSeconds_ = 0;
    SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
    // Letterbox bars, then the camera's background over the reference screen.
    SDL_SetRenderDrawColor(renderer_, 24, 22, 30, 255);
    SDL_RenderClear(renderer_);
    const Camera* cam = Camera::main();
    const Color bg = cam ? cam->background : Color{0.96f, 0.93f, 0.86f, 1};
    const SDL_FRect view = ToSdlRect(LetterboxViewport(Screen::width, Screen::height));
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
    SDL_RenderFillRectF(renderer_, &view);
    const SDL_Rect clip{static_cast<int>(view.x), static_cast<int>(view.y),
                        static_cast<int>(std::ceil(view.w)), static_cast<int>(std::ceil(view.h))};
    SDL_RenderSetClipRect(renderer_, &clip);

    // Painter's order: sorting order, farther first, then creation order, as the pointer pick
    // sees it. Sprites sharing a texture are then drawn together wherever nothing in between
    // overlaps them, so the renderer can batch them.
    struct Item {
        SpriteRenderer* sr;
        int order;
        float z;
        size_t seq;
    };
    std::vector<Item> items;
    for (SpriteRenderer* sr : world.FindAll<SpriteRenderer>()) {
        if (sr->enabled() && sr->GetSprite() && sr->color.a > 0) {
            items.push_back({sr, sr->sortingOrder, sr->transform().position().z, items.size()});
        }
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) {
            return a.order < b.order;
        }
        if (a.z != b.z) {
            return a.z > b.z;
        }
        return a.seq < b.seq;
    });
    std::vector<DrawItem> batchView;
    batchView.reserve(items.size());
    for (const Item& i : items) {
        batchView.push_back({i.sr->GetSprite()->texture.get(), i.sr->WorldBounds(),
                             i.sr->maskInteraction != SpriteMaskInteraction::None});
    }
    std::vector<SpriteRenderer*> sprites;
    sprites.reserve(items.size());
    for (size_t i : BatchByTexture(batchView)) {
        sprites.push_back(items[i].sr);
    }
    for (SpriteRenderer* sr : sprites) {
        if (sr->maskInteraction == SpriteMaskInteraction::None) {
            DrawSprite(*sr, false);
        } else {
            SDL_RenderSetClipRect(renderer_, nullptr);
            DrawMasked(*sr, world);
            SDL_RenderSetClipRect(renderer_, &clip);
        }
    }
    DrawUi(world);
    SDL_RenderSetClipRect(renderer_, nullptr);
    UploadAhead(kUploadAheadSeconds);
}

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

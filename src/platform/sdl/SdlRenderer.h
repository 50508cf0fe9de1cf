#pragma once
#include <memory>
#include <string>

#include "platform/Math.h"
#include "platform/render/ImageDecoder.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {
class World;
class Texture2D;
class SpriteRenderer;
}  // namespace platform

namespace platform::sdl {

// Draws the world with an SDL renderer: world sprites by sorting order (masked ones composited
// through render targets and custom blend modes, or on the CPU with the software driver), then
// the UI canvases. Works on a window's renderer or an offscreen one.
class SdlRenderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Draws one frame into the current target (does not present).
    void DrawWorld(World& world);
    // The pixels of what was drawn last, top row first.
    DecodedImage ReadPixels();
    bool cpuMasks() const { return cpuMasks_; }
    const std::string& driverName() const { return driver_; }
    // Textures uploaded (whole or in part) by the last frame.
    int uploadsLastFrame() const { return uploads_; }

private:
    SDL_Texture* TextureOf(Texture2D& t);
    // Uploads textures queued ahead of their first draw, for up to the time budget.
    void UploadAhead(double budgetSeconds);
    void DrawSprite(SpriteRenderer& sr, bool masked);
    void DrawMasked(SpriteRenderer& sr, World& world);
    void DrawUi(World& world);
    SDL_Texture* Target(int slot);

    SDL_Renderer* renderer_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool cpuMasks_ = false;
    std::string driver_;
    SDL_Texture* targets_[2] = {nullptr, nullptr};
    int targetW_ = 0, targetH_ = 0;
    int uploads_ = 0;
    double uploadSeconds_ = 0;  // making new textures, this frame
    int outW_ = 0, outH_ = 0;
};

}  // namespace platform::sdl

#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// RGBA8 pixels, straight alpha, top row first.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// The largest image side the game decodes (the shapes' limit too): a 20000 x 20000 PNG is a
// few megabytes on disk and 1.6 GB of pixels.
constexpr int kMaxImageSide = 4096;

// Throws std::runtime_error naming the file when its PNG header gives a side over
// kMaxImageSide; reads only the header. Files that are not PNG pass.
void CheckImageSize(const std::string& path);

// Image files in and out. The SDL backend installs the real one at start (SDL_image works
// without a window); it must be safe to call from the background loader.
class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;
    // Throws std::runtime_error naming the file.
    virtual DecodedImage Decode(const std::string& path) = 0;
    virtual void SavePng(const std::string& path, const DecodedImage& image) = 0;

    static void Install(std::shared_ptr<ImageDecoder> decoder);
    // Null when none is installed.
    static std::shared_ptr<ImageDecoder> Get();
};

}  // namespace platform

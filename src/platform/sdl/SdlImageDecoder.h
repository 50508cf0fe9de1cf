/*
 * Declares the SDL-backed ImageDecoder, which decodes an image file and saves pixels as PNG.
 */
#pragma once
#include "platform/render/ImageDecoder.h"

namespace platform::sdl {

class SdlImageDecoder : public ImageDecoder {
public:
    DecodedImage Decode(const std::string& path) override;
    void SavePng(const std::string& path, const DecodedImage& image) override;
};

}  // namespace platform::sdl

/*
 * Guards image decoding in two independent ways: a header check that rejects oversized PNGs before
 * any pixels are allocated, and one shared slot through which the installed decoder is handed out.
 */
#include "platform/render/ImageDecoder.h"

#include <cstring>
#include <fstream>
#include <stdexcept>

#include "platform/BackendSlot.h"

namespace platform {
namespace {
BackendSlot<ImageDecoder>& Slot() {
    static BackendSlot<ImageDecoder> slot;
    return slot;
}

uint32_t BigEndian32(const unsigned char* p) {
    // Each byte is widened before shifting, so a high top byte cannot overflow a signed int. Bytes
    // 00 00 10 00 give 4096.
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
}  // namespace

void CheckImageSize(const std::string& path) {
    // The signature, then the IHDR chunk: length, type, width, height.
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    unsigned char head[24] = {};
    std::ifstream in(path, std::ios::binary);
    // A file that is missing or shorter than 24 bytes fails the read and also passes.
    if (!in.read(reinterpret_cast<char*>(head), sizeof head) ||
        std::memcmp(head, kSignature, sizeof kSignature) != 0 ||
        std::memcmp(head + 12, "IHDR", 4) != 0) {
        return;  // the decoder says what is wrong with it
    }
    // Width follows 8 signature, 4 length and 4 type bytes. A side of 4096 passes, 4097 throws.
    const uint32_t width = BigEndian32(head + 16);
    const uint32_t height = BigEndian32(head + 20);
    if (width > kMaxImageSide || height > kMaxImageSide) {
        throw std::runtime_error(path + ": the image is " + std::to_string(width) + " x " +
                                 std::to_string(height) + " pixels; at most " +
                                 std::to_string(kMaxImageSide) + " x " +
                                 std::to_string(kMaxImageSide) + " are decoded");
    }
}

void ImageDecoder::Install(std::shared_ptr<ImageDecoder> decoder) {
    Slot().Set(std::move(decoder));
}
std::shared_ptr<ImageDecoder> ImageDecoder::Get() {
    return Slot().Get();
}

}  // namespace platform

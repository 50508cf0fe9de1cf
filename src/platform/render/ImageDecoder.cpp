/*
 * Holds the installed image decoder in one function-local static slot, which Install sets and Get
 * reads.
 */
#include "platform/render/ImageDecoder.h"

#include "platform/BackendSlot.h"

namespace platform {
namespace {
BackendSlot<ImageDecoder>& Slot() {
    static BackendSlot<ImageDecoder> slot;
    return slot;
}
}  // namespace

void ImageDecoder::Install(std::shared_ptr<ImageDecoder> decoder) {
    Slot().Set(std::move(decoder));
}
std::shared_ptr<ImageDecoder> ImageDecoder::Get() {
    return Slot().Get();
}

}  // namespace platform

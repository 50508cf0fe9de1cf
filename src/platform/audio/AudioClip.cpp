/*
 * Holds one process-wide audio backend and loads clips through it. A missing file throws before
 * any decoding. With no backend installed, a clip still loads, with its name set, no samples and
 * length 0.
 */
#include "platform/audio/AudioClip.h"

#include <stdexcept>

#include "platform/Assets.h"
#include "platform/BackendSlot.h"
#include "platform/Files.h"
#include "platform/audio/AudioBackend.h"

namespace platform {
namespace {
BackendSlot<AudioBackend>& Slot() {
    // Built on the first call, so Install also works when it runs during another file's static
    // initialisation.
    static BackendSlot<AudioBackend> slot;
    return slot;
}
}  // namespace

void AudioBackend::Install(std::shared_ptr<AudioBackend> backend) {
    Slot().Set(std::move(backend));
}
std::shared_ptr<AudioBackend> AudioBackend::Get() {
    return Slot().Get();
}

void AudioClip::CheckRef(const std::string& ref) {
    const std::string path = AssetCache::PathOf(ref);
    if (!FileExists(path)) {
        throw std::runtime_error("sound file not found: " + path);
    }
}

std::shared_ptr<AudioClip> AudioClip::LoadAsset(const std::string& ref) {
    CheckRef(ref);
    const std::string path = AssetCache::PathOf(ref);
    auto clip = std::make_shared<AudioClip>();
    clip->name = ref;
    if (auto backend = AudioBackend::Get()) {
        clip->data = backend->Decode(path, clip->length);
    }
    return clip;
}

}  // namespace platform

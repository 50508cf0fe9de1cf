#pragma once
#include <memory>

#include "platform/render/Texture2D.h"

namespace platform {

// Textures made ahead of their first draw (mostly by a scene's background load), which the
// renderer uploads a few a frame while the load runs, so that the new level's first frame
// has little left to upload. Only queued while a renderer has turned the queue on.
class TextureUploads {
public:
    static void SetEnabled(bool enabled);
    // Any thread. Keeps only a weak reference: a texture freed meanwhile is skipped.
    static void Add(const std::shared_ptr<Texture2D>& texture);
    // The oldest queued texture that is still alive, or null when none is left.
    static std::shared_ptr<Texture2D> Next();
    // Nothing queued.
    static bool Idle();
    static void Clear();
};

}  // namespace platform

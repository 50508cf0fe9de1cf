/*
 * Passes textures through one process-wide first-in, first-out queue of weak references guarded by
 * a mutex. Add drops textures while the queue is disabled, and disabling it also clears it. Next
 * discards entries from the front until it finds one still alive.
 */
#include "platform/render/TextureUploads.h"

#include <atomic>
#include <deque>
#include <mutex>

namespace platform {
namespace {

struct Queue {
    std::mutex mutex;
    std::deque<std::weak_ptr<Texture2D>> textures;
    std::atomic<bool> enabled{false};
};

Queue& TheQueue() {
    static Queue q;
    return q;
}

}  // namespace

void TextureUploads::SetEnabled(bool enabled) {
    TheQueue().enabled = enabled;
    if (!enabled) {
        Clear();
    }
}

void TextureUploads::Add(const std::shared_ptr<Texture2D>& texture) {
    Queue& q = TheQueue();
    if (!q.enabled) {
        return;
    }
    std::lock_guard lock(q.mutex);
    q.textures.push_back(texture);
}

std::shared_ptr<Texture2D> TextureUploads::Next() {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    while (!q.textures.empty()) {
        std::shared_ptr<Texture2D> t = q.textures.front().lock();
        q.textures.pop_front();
        if (t) {
            return t;
        }
    }
    return nullptr;
}

// References whose texture has died still count as queued, so this can be false although Next
// would return null.
bool TextureUploads::Idle() {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    return q.textures.empty();
}

void TextureUploads::Clear() {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.textures.clear();
}

}  // namespace platform

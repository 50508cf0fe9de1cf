#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class AudioClip;

// The sound device. The SDL backend installs the SDL_mixer one at start; without one, sources
// keep their state and time but make no sound (headless runs).
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Decodes a sound file (safe off the main thread). Throws std::runtime_error naming it.
    virtual std::shared_ptr<void> Decode(const std::string& path, float& lengthSeconds) = 0;
    // Starts a clip; returns a voice handle, or 0 when it could not play. Main thread only.
    virtual uint64_t Play(const AudioClip& clip, float volume, float pitch, bool loop) = 0;
    virtual void SetVolume(uint64_t voice, float volume) = 0;
    virtual void Pause(uint64_t voice) = 0;
    virtual void Resume(uint64_t voice) = 0;
    virtual void Stop(uint64_t voice) = 0;
    virtual bool IsPlaying(uint64_t voice) = 0;  // paused voices count as playing

    static void Install(std::shared_ptr<AudioBackend> backend);
    static std::shared_ptr<AudioBackend> Get();
};

}  // namespace platform

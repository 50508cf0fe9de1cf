#pragma once
#include <array>
#include <map>
#include <memory>
#include <utility>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

namespace platform::sdl {

// SDL_mixer: one channel per playing source. Pitch is done by resampling the clip once per
// (clip, pitch) and caching the result.
class SdlAudio : public AudioBackend {
public:
    // Opens the device, or SDL's dummy driver when there is none (logged once) or when asked.
    explicit SdlAudio(bool withSoundDevice);
    ~SdlAudio() override;

    std::shared_ptr<void> Decode(const std::string& path, float& lengthSeconds) override;
    uint64_t Play(const AudioClip& clip, float volume, float pitch, bool loop) override;
    void SetVolume(uint64_t voice, float volume) override;
    void Pause(uint64_t voice) override;
    void Resume(uint64_t voice) override;
    void Stop(uint64_t voice) override;
    bool IsPlaying(uint64_t voice) override;

    size_t CachedPitchCount() const { return pitched_.size(); }
    bool open() const { return open_; }

private:
    static constexpr int kChannels = 32;
    int Channel(uint64_t voice) const;
    std::shared_ptr<Mix_Chunk> Pitched(const std::shared_ptr<Mix_Chunk>& base, float pitch);

    bool open_ = false;
    int frequency_ = 44100;
    uint16_t format_ = 0;
    int channels_ = 2;
    std::array<uint32_t, kChannels> generation_{};
    std::array<std::shared_ptr<Mix_Chunk>, kChannels> playing_{};
    std::map<std::pair<const Mix_Chunk*, int>, std::shared_ptr<Mix_Chunk>> pitched_;
};

}  // namespace platform::sdl

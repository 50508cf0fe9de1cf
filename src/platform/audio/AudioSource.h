#pragma once
#include "platform/Assets.h"
#include "platform/Reflect.h"
#include "platform/audio/AudioClip.h"

namespace platform {

// Plays one clip at a time. Disabling stops it; enabling with playOnAwake starts it again.
class AudioSource : public Component {
public:
    AssetRef<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;

    static void Describe(FieldTable<AudioSource>& t) {
        t.Field("clip", &AudioSource::clip);
        t.Field("volume", &AudioSource::volume);
        t.Field("pitch", &AudioSource::pitch);
        t.Field("loop", &AudioSource::loop);
        t.Field("playOnAwake", &AudioSource::playOnAwake);
        t.Field("mute", &AudioSource::mute);
    }

    void Play();
    // Starts after `seconds` of game time; replaces what was playing.
    void PlayDelayed(float seconds);
    void Pause();
    void UnPause();
    void Stop();
    // Playing, waiting to start, or paused mid-clip counts as not playing only when paused.
    bool isPlaying() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnPause(bool paused) override;
    void DumpState(Json& out) const override;

private:
    void StartNow();
    float EffectiveVolume() const { return mute ? 0 : volume; }

    uint64_t voice_ = 0;
    bool scheduled_ = false;
    float startAt_ = 0;
    bool paused_ = false;
    bool appPaused_ = false;
    // Without a device: when the clip would end, in game time.
    bool silentPlaying_ = false;
    float silentEnd_ = 0;
    float appliedVolume_ = -1;
};

}  // namespace platform

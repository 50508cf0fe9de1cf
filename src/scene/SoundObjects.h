#pragma once
#include <cstdint>
#include <vector>

#include "platform/Reflect.h"
#include "platform/audio/AudioSource.h"
#include "scene/SoundData.h"

// A sound-effect player with its own list of sounds, on the object of its audio source.
class SoundObjects : public platform::Component {
public:
    int32_t id = 0;
    bool playOnAwake = false;
    std::vector<SoundData> listSoundDatas;

    static void Describe(platform::FieldTable<SoundObjects>& t);

    // Plays entry id; a negative pitch means the entry's own pitch.
    void PlaySound(int32_t id, float pitch);
    void Pause();
    void UnPause();
    void Enable();
    void Disable();

    platform::AudioSource* source() const { return audioSource.Get(); }

    void OnCreate() override;
    void OnEnable() override;

private:
    platform::ObjectRef<platform::AudioSource> audioSource;
};

#pragma once
#include "platform/Assets.h"
#include "platform/Fields.h"
#include "platform/audio/AudioSource.h"

// One authored sound.
struct SoundData {
    platform::AssetRef<platform::AudioClip> audio;
    float volume = 1;
    float pitch = 1;
    float delay = 0;
    bool isLoop = false;

    static void Describe(platform::FieldTable<SoundData>& t) {
        t.Field("audio", &SoundData::audio);
        t.Field("volume", &SoundData::volume);
        t.Field("pitch", &SoundData::pitch);
        t.Field("delay", &SoundData::delay);
        t.Field("isLoop", &SoundData::isLoop);
    }
};

// The save record's percentage applied to an asset volume, in 32-bit float.
inline float ScaledVolume(float assetVolume, int percent) {
    return assetVolume * static_cast<float>(percent) * 0.01f;
}

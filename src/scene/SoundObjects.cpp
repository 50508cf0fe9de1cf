/*
 * Plays authored sounds through the audio source on the same object. OnCreate finds the source,
 * PlaySound loads one entry of the list into it and starts it, and OnEnable preloads the entry
 * numbered id. Because there is a single source, a new sound takes the place of the one before.
 */
#include "scene/SoundObjects.h"

#include <cmath>

#include "core/DataManager.h"

void SoundObjects::Describe(platform::FieldTable<SoundObjects>& t) {
    t.Field("id", &SoundObjects::id);
    t.Field("playOnAwake", &SoundObjects::playOnAwake);
    t.Field("listSoundDatas", &SoundObjects::listSoundDatas);
}

void SoundObjects::OnCreate() {
    audioSource = gameObject().GetComponent<platform::AudioSource>();
}

void SoundObjects::PlaySound(int32_t index, float pitch) {
    platform::AudioSource* src = audioSource.Get();
    const GameSave* save = DataManager::Record();
    // A negative index is outside every list as well.
    if (index < 0 || static_cast<size_t>(index) >= listSoundDatas.size() || !src || !save) {
        return;
    }
    const SoundData& entry = listSoundDatas[static_cast<size_t>(index)];
    // An entry without a clip returns before the source is touched, so whatever it holds stays as
    // it was.
    if (!entry.audio) {
        return;
    }
    src->clip = entry.audio;
    src->volume = ScaledVolume(entry.volume, save->volumeSound);
    // Zero counts as a given pitch: with an entry pitch of 1.2, an argument of -1 plays at 1.2,
    // while 0 sets 0.
    src->pitch = pitch >= 0 ? pitch : entry.pitch;  // NaN takes the entry's pitch too
    src->loop = entry.isLoop;
    src->PlayDelayed(entry.delay);
}

void SoundObjects::OnEnable() {
    platform::AudioSource* src = audioSource.Get();
    if (src && id >= 0 && static_cast<size_t>(id) < listSoundDatas.size() &&
        DataManager::Record()) {
        const SoundData& entry = listSoundDatas[static_cast<size_t>(id)];
        if (entry.audio) {
            src->clip = entry.audio;
            src->pitch = entry.pitch;
            src->volume = entry.volume;
            src->loop = entry.isLoop;
        }
    }
    if (playOnAwake) {
        // Starts entry 0 and not the entry numbered id: with id 2 the settings loaded above are
        // replaced, provided entry 0 has a clip.
        PlaySound(0, -1);
    }
}

void SoundObjects::Pause() {
    if (auto* src = audioSource.Get()) {
        src->Pause();
    }
}

void SoundObjects::UnPause() {
    if (auto* src = audioSource.Get()) {
        src->UnPause();
    }
}

void SoundObjects::Enable() {
    if (auto* src = audioSource.Get()) {
        src->SetEnabled(true);
    }
}

void SoundObjects::Disable() {
    if (auto* src = audioSource.Get()) {
        src->SetEnabled(false);
    }
}

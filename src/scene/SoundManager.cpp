/*
 * Plays the background music at the volume of the save record. OnStart queues StartMusic with
 * CounterHelper, which sets the clip and the volume and starts the source; later volume changes go
 * through ReloadMusic, which leaves playback alone.
 */
#include "scene/SoundManager.h"

#include "core/CounterHelper.h"
#include "core/DataManager.h"

void SoundManager::Describe(platform::FieldTable<SoundManager>& t) {
    t.Field("music", &SoundManager::music);
    t.Field("soundClick", &SoundManager::soundClick);
    t.Field("soundWrong", &SoundManager::soundWrong);
    t.Field("audioSource", &SoundManager::audioSource);
}

void SoundManager::OnStart() {
    // The queued action can outlive this component, so it holds a reference that is checked when
    // it runs, and not a bare this.
    platform::ObjectRef<SoundManager> self(this);
    CounterHelper::Instance()->QueueAction(
        0.5f,
        [self] {
            if (SoundManager* m = self.Get()) {
                m->StartMusic();
            }
        },
        1);
}

void SoundManager::StartMusic() {
    const GameSave* save = DataManager::Record();
    platform::AudioSource* src = audioSource.Get();
    if (!save || !music.audio || !src) {
        return;
    }
    src->clip = music.audio;
    // A clip volume of 0.5 at a saved 80 percent gives 0.4. At 0 percent the source is started all
    // the same, only silent, so ReloadMusic can bring the music back without a restart.
    src->volume = ScaledVolume(music.volume, save->volumeMusic);
    src->Play();
}

void SoundManager::ReloadMusic() {
    const GameSave* save = DataManager::Record();
    platform::AudioSource* src = audioSource.Get();
    if (!save || !music.audio || !src) {
        return;
    }
    src->volume = ScaledVolume(music.volume, save->volumeMusic);
}

void SoundManager::Enable() {
    if (auto* src = audioSource.Get()) {
        src->SetEnabled(true);
    }
}

void SoundManager::Disable() {
    if (auto* src = audioSource.Get()) {
        src->SetEnabled(false);
    }
}

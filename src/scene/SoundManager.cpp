/*
 * Starts the music through a queued action and keeps its volume in step with the save record.
 * StartMusic sets the clip and volume and plays, while ReloadMusic touches only the volume, so a
 * running track is not restarted. Both do nothing without the save record, the clip or the audio
 * source.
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
    // The queued action may outlive this component, so it holds a reference and tests it instead
    // of capturing the bare pointer.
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
    DataManager* dm = DataManager::Instance;
    platform::AudioSource* src = audioSource.Get();
    if (!dm || !dm->gameSave || !music.audio || !src) {
        return;
    }
    src->clip = music.audio;
    // An asset volume of 0.5 at 80 percent gives 0.4.
    src->volume = ScaledVolume(music.volume, dm->gameSave->volumeMusic);
    src->Play();
}

void SoundManager::ReloadMusic() {
    DataManager* dm = DataManager::Instance;
    platform::AudioSource* src = audioSource.Get();
    if (!dm || !dm->gameSave || !music.audio || !src) {
        return;
    }
    src->volume = ScaledVolume(music.volume, dm->gameSave->volumeMusic);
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

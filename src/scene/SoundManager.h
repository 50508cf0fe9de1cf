#pragma once
#include "platform/Reflect.h"
#include "platform/audio/AudioSource.h"
#include "scene/SoundData.h"
#include "scene/SoundObjects.h"

// The music player; its soundClick is the click of every button, its soundWrong the buzz of a
// wrong move.
class SoundManager : public platform::Component {
public:
    SoundData music;
    platform::ObjectRef<SoundObjects> soundClick;
    platform::ObjectRef<SoundObjects> soundWrong;

    static void Describe(platform::FieldTable<SoundManager>& t);

    // Re-applies the music volume from the save record.
    void ReloadMusic();
    void Enable();
    void Disable();

    platform::AudioSource* source() const { return audioSource.Get(); }

    void OnStart() override;

private:
    platform::ObjectRef<platform::AudioSource> audioSource;
    void StartMusic();
};

/*
 * Plays a clip through the audio backend, or only keeps its time in game time when there is no
 * backend or no decoded data. Play and PlayDelayed stop the old sound first; a delayed start waits
 * for OnFrame to reach startAt_. The source's own pause and the app's pause are separate flags,
 * and a voice resumes only when both are clear.
 */
#include "platform/audio/AudioSource.h"

#include "platform/Clock.h"
#include "platform/audio/AudioBackend.h"

namespace platform {

void AudioSource::StartNow() {
    scheduled_ = false;
    paused_ = false;
    if (!clip) {
        return;
    }
    auto backend = AudioBackend::Get();
    if (backend && clip->data) {
        voice_ = backend->Play(*clip.get(), EffectiveVolume(), pitch, loop);
        appliedVolume_ = EffectiveVolume();
        // A sound started while the app is paused gets its voice at once but stays held until
        // OnPause(false).
        if (appPaused_ && voice_) {
            backend->Pause(voice_);
        }
    } else {
        silentPlaying_ = true;
        // Keeps the division below away from zero and negative pitch. A 3 s clip at pitch 2 ends
        // after 1.5 s; at pitch 0 it counts as 0.01 and lasts 300 s.
        const float p = pitch > 0.01f ? pitch : 0.01f;
        silentEnd_ = Clock::gameTime + clip->length / p;
    }
}

void AudioSource::Play() {
    // StartNow overwrites voice_, so the old voice has to be stopped while its handle is still
    // known.
    Stop();
    StartNow();
}

void AudioSource::PlayDelayed(float seconds) {
    Stop();
    if (seconds <= 0) {
        StartNow();
        return;
    }
    scheduled_ = true;
    startAt_ = Clock::gameTime + seconds;
}

void AudioSource::Pause() {
    if (paused_) {
        return;
    }
    paused_ = true;
    if (auto backend = AudioBackend::Get(); backend && voice_) {
        backend->Pause(voice_);
    }
}

void AudioSource::UnPause() {
    if (!paused_) {
        return;
    }
    paused_ = false;
    if (auto backend = AudioBackend::Get(); backend && voice_ && !appPaused_) {
        backend->Resume(voice_);
    }
}

void AudioSource::Stop() {
    scheduled_ = false;
    paused_ = false;
    silentPlaying_ = false;
    if (auto backend = AudioBackend::Get(); backend && voice_) {
        backend->Stop(voice_);
    }
    voice_ = 0;
}

bool AudioSource::isPlaying() const {
    if (paused_) {
        return false;
    }
    if (scheduled_) {
        return true;
    }
    if (voice_) {
        auto backend = AudioBackend::Get();
        return backend && backend->IsPlaying(voice_);
    }
    return silentPlaying_ && (loop || Clock::gameTime < silentEnd_);
}

void AudioSource::OnEnable() {
    if (playOnAwake) {
        Play();
    }
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnFrame() {
    if (scheduled_ && Clock::gameTime >= startAt_) {
        StartNow();
    }
    // Volume, pitch and mute may change at any time; the volume follows at once.
    if (voice_ && EffectiveVolume() != appliedVolume_) {
        if (auto backend = AudioBackend::Get()) {
            backend->SetVolume(voice_, EffectiveVolume());
        }
        appliedVolume_ = EffectiveVolume();
    }
}

void AudioSource::OnPause(bool paused) {
    appPaused_ = paused;
    auto backend = AudioBackend::Get();
    // A voice the game paused itself stays paused when the app resumes; UnPause wakes it later.
    if (!backend || !voice_ || paused_) {
        return;
    }
    if (paused) {
        backend->Pause(voice_);
    } else {
        backend->Resume(voice_);
    }
}

void AudioSource::DumpState(Json& out) const {
    out["clip"] = clip.path;
    out["volume"] = volume;
    out["isPlaying"] = isPlaying();
}

}  // namespace platform

/*
 * Plays sounds through SDL_mixer and hands out numbers, called voices, that stand for one playback
 * each. Decode loads a file in the device's format, Play picks a free channel for it, resampled by
 * Pitched if needed, and the other calls find that channel again through Channel. A voice carries
 * its channel's generation, so one that outlived its playback cannot touch a newer sound there. If
 * no driver opens, open_ stays false, Decode gives null and Play gives 0.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/Log.h"
#include "platform/audio/AudioClip.h"

namespace platform::sdl {
namespace {

// A resampled chunk owns its sample buffer.
struct OwnedChunk {
    // The chunk's abuf points into this vector, so it must not be resized once the chunk is set
    // up.
    std::vector<uint8_t> samples;
    Mix_Chunk chunk{};
};

bool TryOpen() {
    return Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
}

}  // namespace

// Tries the chosen driver, then the dummy one. SDL reads SDL_AUDIODRIVER when the audio subsystem
// starts, so it is set before each init, and the fallback shuts the subsystem down first.
SdlAudio::SdlAudio(bool withSoundDevice) {
    if (!withSoundDevice) {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || !TryOpen()) {
        Log::Info(std::string("Audio: no sound device (") + SDL_GetError() +
                  "); using the dummy driver");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || !TryOpen()) {
            Log::Error(std::string("Audio: even the dummy driver failed: ") + Mix_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
    }
    open_ = true;
    // The device may have opened with other values than those asked for; Decode and Pitched
    // calculate with the real ones.
    Mix_QuerySpec(&frequency_, &format_, &channels_);
    Mix_AllocateChannels(kChannels);
}

SdlAudio::~SdlAudio() {
    if (open_) {
        // The mixer reads sample buffers from its own thread, so every channel stops before the
        // chunks are released below.
        Mix_HaltChannel(-1);
        for (auto& p : playing_) {
            p.reset();
        }
        pitched_.clear();
        Mix_CloseAudio();
        // Balances the constructor's init: a later device in this process picks its driver
        // afresh instead of inheriting this one's.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::shared_ptr<void> SdlAudio::Decode(const std::string& path, float& lengthSeconds) {
    if (!open_) {
        lengthSeconds = 0;
        return nullptr;
    }
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) {
        throw std::runtime_error("cannot decode sound " + path + ": " + Mix_GetError());
    }
    // A frame is one sample for each channel: 16-bit stereo takes 4 bytes, so 176400 bytes at
    // 44100 Hz last one second. Mix_LoadWAV has already converted the sound to the device's
    // format.
    const int bytesPerFrame = SDL_AUDIO_BITSIZE(format_) / 8 * channels_;
    lengthSeconds = float(c->alen) / float(bytesPerFrame * frequency_);
    return std::shared_ptr<Mix_Chunk>(c, Mix_FreeChunk);
}

// Returns the base chunk itself when no resampling is needed or possible, otherwise a cached copy
// for this chunk and pitch.
std::shared_ptr<Mix_Chunk> SdlAudio::Pitched(const std::shared_ptr<Mix_Chunk>& base, float pitch) {
    // Pitch is told apart in thousandths, which bounds the cache: 1.0004 rounds to 1000 and plays
    // the original.
    const int key = static_cast<int>(std::lround(pitch * 1000));
    if (key == 1000 || key <= 0) {
        return base;
    }
    auto cacheKey = std::make_pair(static_cast<const Mix_Chunk*>(base.get()), key);
    if (auto it = pitched_.find(cacheKey); it != pitched_.end()) {
        return it->second;
    }
    // Played back at the device rate, samples taken as if recorded at rate*pitch sound higher
    // and shorter.
    const int srcRate = std::max(1, frequency_ * key / 1000);
    // The stream converts only the rate: at 44100 Hz a pitch of 1.5 claims a source of 66150 Hz,
    // so the result has two thirds of the samples.
    SDL_AudioStream* stream =
        SDL_NewAudioStream(format_, static_cast<Uint8>(channels_), srcRate, format_,
                           static_cast<Uint8>(channels_), frequency_);
    if (!stream) {
        return base;
    }
    SDL_AudioStreamPut(stream, base->abuf, static_cast<int>(base->alen));
    // Without the flush the stream would hold back the last samples while waiting for more input.
    SDL_AudioStreamFlush(stream);
    auto owned = std::make_shared<OwnedChunk>();
    owned->samples.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)));
    const int got =
        SDL_AudioStreamGet(stream, owned->samples.data(), static_cast<int>(owned->samples.size()));
    SDL_FreeAudioStream(stream);
    owned->samples.resize(static_cast<size_t>(std::max(0, got)));
    owned->chunk.allocated = 0;
    owned->chunk.abuf = owned->samples.data();
    owned->chunk.alen = static_cast<Uint32>(owned->samples.size());
    owned->chunk.volume = MIX_MAX_VOLUME;
    // Points at the chunk but shares ownership of the whole OwnedChunk, so the samples live as
    // long as anyone holds the chunk.
    std::shared_ptr<Mix_Chunk> chunk(owned, &owned->chunk);
    pitched_[cacheKey] = chunk;
    return chunk;
}

// Undoes the packing in Play. Voice 0 gives channel -1 and is rejected, as is a voice whose
// generation is no longer the channel's.
int SdlAudio::Channel(uint64_t voice) const {
    const int ch = static_cast<int>(voice & 0xFF) - 1;
    if (ch < 0 || ch >= kChannels || generation_[ch] != (voice >> 8)) {
        return -1;
    }
    return ch;
}

uint64_t SdlAudio::Play(const AudioClip& clip, float volume, float pitch, bool loop) {
    if (!open_ || !clip.data) {
        return 0;
    }
    auto base = std::static_pointer_cast<Mix_Chunk>(clip.data);
    auto chunk = Pitched(base, pitch);
    if (chunk->alen == 0) {
        return 0;
    }
    // The mixer picks a free channel, or returns -1 when all are busy; the sound is then dropped
    // and the caller gets voice 0.
    const int ch = Mix_PlayChannel(-1, chunk.get(), loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels) {
        return 0;
    }
    Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    // Keeps the samples alive while the mixer reads them. The channel's previous chunk is let go
    // only now, after the new one has replaced it.
    playing_[ch] = chunk;
    ++generation_[ch];
    // Channel 3 at generation 5 gives 5 * 256 + 4 = 1284. The added 1 keeps every valid voice
    // different from 0.
    return (uint64_t(generation_[ch]) << 8) | uint64_t(ch + 1);
}

void SdlAudio::SetVolume(uint64_t voice, float volume) {
    if (int ch = Channel(voice); ch >= 0) {
        Mix_Volume(ch,
                   static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    }
}

void SdlAudio::Pause(uint64_t voice) {
    if (int ch = Channel(voice); ch >= 0) {
        Mix_Pause(ch);
    }
}

void SdlAudio::Resume(uint64_t voice) {
    if (int ch = Channel(voice); ch >= 0) {
        Mix_Resume(ch);
    }
}

void SdlAudio::Stop(uint64_t voice) {
    if (int ch = Channel(voice); ch >= 0) {
        Mix_HaltChannel(ch);
        // Makes the stopped voice stale at once, so later calls with it do nothing.
        ++generation_[ch];
    }
}

// A sound that ran out keeps its generation until the channel is reused, so the mixer has to be
// asked as well.
bool SdlAudio::IsPlaying(uint64_t voice) {
    const int ch = Channel(voice);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

}  // namespace platform::sdl

/*
 * Plays a generated tone through SDL's disk driver, which writes the output to a file, and
 * measures that file: its loudness shows the volume, its length the pitch. PlayToDisk sets the
 * driver's environment before opening the audio and reads the samples back once the audio object
 * is gone. Rms and NonZeroFrames then reduce them to numbers that silence around the tone doesn't
 * change.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"

namespace {

constexpr int kRate = 44100;

// A stereo 16-bit WAV of a steady sine.
void WriteTone(const std::string& path, float seconds, int amplitude) {
    const int frames = static_cast<int>(seconds * kRate);
    std::vector<int16_t> pcm(size_t(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        // 441 Hz at 44100 frames a second repeats every 100 frames.
        const auto v = static_cast<int16_t>(amplitude * std::sin(2 * 3.14159265 * 441 * i / kRate));
        pcm[2 * i] = pcm[2 * i + 1] = v;
    }
    const uint32_t data = static_cast<uint32_t>(pcm.size() * 2);
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the format chunk and 8 of the
    // data chunk's header, then the samples.
    u32(36 + data);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(2);
    u32(kRate);
    u32(kRate * 4);
    u16(4);
    u16(16);
    f.write("data", 4);
    u32(data);
    f.write(reinterpret_cast<const char*>(pcm.data()), data);
}

// Zeros are skipped so that silence before and after the tone doesn't lower the result. The sine's
// own zero crossings go too, two in 100 frames at pitch 1, which raises it by about 1%, within the
// test's tolerance. All silence gives 0.
double Rms(const std::vector<int16_t>& s) {
    double sum = 0;
    size_t n = 0;
    for (int16_t v : s) {
        if (v != 0) {
            sum += double(v) * v;
            ++n;
        }
    }
    return n ? std::sqrt(sum / n) : 0;
}

// Measures from the first to the last non-zero sample, so zero crossings inside the tone still
// count. Two samples make a frame; with no sound, first stays at the size and the result is 0.
size_t NonZeroFrames(const std::vector<int16_t>& s) {
    size_t first = s.size(), last = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != 0) {
            first = std::min(first, i);
            last = i;
        }
    }
    return first < s.size() ? (last - first + 1) / 2 : 0;
}

std::vector<int16_t> PlayToDisk(const std::string& dir, const std::string& clipPath, float volume,
                                float pitch, size_t* cachedPitches) {
    // Pitch 1 writes out-100.raw and pitch 2 out-200.raw, so the runs keep separate files.
    const std::string out = dir + "/out-" + std::to_string(int(pitch * 100)) + ".raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    {
        // The inner scope destroys the audio before the file is read below.
        platform::sdl::SdlAudio audio(true);
        EXPECT_TRUE(audio.open());
        EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "disk");
        float length = 0;
        platform::AudioClip clip;
        clip.data = audio.Decode(clipPath, length);
        EXPECT_NEAR(length, 0.5f, 0.01f);
        const uint64_t voice = audio.Play(clip, volume, pitch, false);
        EXPECT_NE(voice, 0u);
        EXPECT_TRUE(testing_support::WaitUntil([&] { return !audio.IsPlaying(voice); },
                                               std::chrono::seconds(5), {},
                                               std::chrono::milliseconds(10)));
        // Replaying at the same pitch reuses the resampled clip.
        audio.Stop(audio.Play(clip, 0, pitch, false));
        *cachedPitches = audio.CachedPitchCount();
        // The replay had volume 0, so it adds nothing that the measurements count.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    std::ifstream f(out, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    if (!samples.empty()) {
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    }
    return samples;
}

TEST(SdlAudioTest, VolumeScalesTheWrittenSamplesAndPitchResamples) {
    // SDL keeps the driver of the first audio init in a process: the disk driver needs a
    // process of its own, as ctest gives it.
    if (SDL_WasInit(SDL_INIT_AUDIO)) {
        GTEST_SKIP() << "audio is already open in this process with the "
                     << SDL_GetCurrentAudioDriver() << " driver; run this test on its own";
    }
    const std::string dir = testing_support::MakeTempDir("quibble-audio-");
    const std::string clip = dir + "/tone.wav";
    WriteTone(clip, 0.5f, 12000);
    // A sine's RMS is its amplitude over the square root of 2, here about 8485.
    const double sourceRms = 12000 / std::sqrt(2.0);

    size_t cached = 0;
    const auto full = PlayToDisk(dir, clip, 0.8f, 1, &cached);
    EXPECT_NEAR(Rms(full) / sourceRms, 0.8, 0.03);
    EXPECT_NEAR(NonZeroFrames(full), 0.5 * kRate, 0.02 * kRate);
    // Pitch 1 needs no resampled copy; pitch 2 below makes one, which its replay shares.
    EXPECT_EQ(cached, 0u);

    const auto fast = PlayToDisk(dir, clip, 1, 2, &cached);
    EXPECT_NEAR(Rms(fast) / sourceRms, 1.0, 0.05);
    EXPECT_NEAR(NonZeroFrames(fast), 0.25 * kRate, 0.02 * kRate);  // twice as fast: half as long
    EXPECT_EQ(cached, 1u);
    std::filesystem::remove_all(dir);
}

}  // namespace

/*
 * Checks playback state and error reporting of an audio component against a WAV file built in
 * memory. The fixture writes the sound first and then the template that refers to it, because
 * loading the template already resolves the clip. The playback test is one sequence in which each
 * call starts from the state the last one left.
 */
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/Clock.h"
#include "platform/Prototype.h"
#include "platform/World.h"
#include "support/TestHost.h"

namespace {

// Half a second of a quiet stereo tone.
std::string Wav() {
    // 22050 frames at 44100 Hz last 0.5 s, the length the test expects. A frame takes 4 bytes: one
    // 16-bit sample for each of two channels, both given the same value.
    const int frames = 22050;
    std::string pcm(size_t(frames) * 4, '\0');
    for (int i = 0; i < frames; ++i) {
        const auto v = static_cast<int16_t>(3000 * std::sin(i * 0.06));
        std::memcpy(&pcm[size_t(i) * 4], &v, 2);
        std::memcpy(&pcm[size_t(i) * 4 + 2], &v, 2);
    }
    // These copy the bytes as they lie in memory, which matches the little-endian order of WAV on
    // a little-endian host.
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    // The 36 counts the header bytes after the RIFF size field: 4 for WAVE, 24 for the fmt chunk
    // and 8 for the data chunk's own header.
    return "RIFF" + u32(36 + uint32_t(pcm.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(2) +
           u32(44100) + u32(44100 * 4) + u16(4) + u16(16) + "data" + u32(uint32_t(pcm.size())) +
           pcm;
}

class AudioSourceTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        StartEmpty();
        assets.Write("sounds/tone.wav", Wav());
        assets.Write("templates/src.json", R"({"root": {"name": "Player", "components": [
          {"type": "AudioSource", "clip": "sounds/tone.wav", "volume": 0.8}]}})");
        src = host->world()
                  .Instantiate(*platform::Prototypes::Load("templates/src.json"))
                  ->GetComponent<platform::AudioSource>();
    }
    TempAssets assets;
    platform::AudioSource* src = nullptr;
};

TEST_F(AudioSourceTest, PlaysPlaysLaterPausesAndStopsWhenDisabled) {
    ASSERT_TRUE(src->clip);
    EXPECT_NEAR(src->clip->length, 0.5f, 0.01f);
    EXPECT_FALSE(src->isPlaying());

    src->PlayDelayed(0.3f);
    EXPECT_TRUE(src->isPlaying());  // waiting counts as playing
    // The 0.4 s covers the 0.3 s delay and 0.1 s of the clip, so sound is left to pause.
    host->StepSeconds(0.4f);
    EXPECT_TRUE(src->isPlaying());

    src->Pause();
    EXPECT_FALSE(src->isPlaying());
    src->UnPause();
    EXPECT_TRUE(src->isPlaying());

    src->SetEnabled(false);
    EXPECT_FALSE(src->isPlaying());
    // Both flags are set while the source is disabled, so it is enabling that has to start
    // playback, with no call to Play.
    src->loop = true;
    src->playOnAwake = true;
    src->SetEnabled(true);
    EXPECT_TRUE(src->isPlaying());
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioSourceTest, MissingSoundFileIsAnErrorNamingIt) {
    assets.Write("templates/bad.json", R"({"root": {"name": "P", "components": [
      {"type": "AudioSource", "clip": "sounds/nope.wav"}]}})");
    try {
        platform::Prototypes::Load("templates/bad.json");
        FAIL() << "loaded";
    } catch (const platform::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("sounds/nope.wav"), std::string::npos) << e.what();
    }
}

}  // namespace

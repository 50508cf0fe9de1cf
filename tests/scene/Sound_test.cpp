/*
 * Follows sounds from a list entry to the AudioSource, and vibration requests to their log lines.
 * Player builds a SoundObjects by hand; PlaySound then scales the entry's volume by the level in
 * the save, so those tests boot the game first. Music is checked on the game's own SoundManager
 * through the settings popup. The vibration tests start from an empty world and compare the
 * complete, ordered list of lines.
 */
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "scene/Popup_Setting.h"
#include "scene/SoundManager.h"
#include "scene/SoundObjects.h"
#include "scene/VibrationTest.h"
#include "scene/Vibrator.h"
#include "support/GameTestHost.h"

namespace {

class SoundTest : public GameTest {
protected:
    static SoundData Entry(float volume, float pitch,
                           const std::string& clip = "sounds/click.wav") {
        SoundData d;
        d.audio.path = clip;
        // The clip is loaded here because the entry is made in code; the path is kept beside it
        // and is what the waking test compares.
        d.audio.asset = platform::AssetCache::Load<platform::AudioClip>(clip);
        d.volume = volume;
        d.pitch = pitch;
        return d;
    }
    // A player with its source, built inactive so that it is complete before it wakes.
    SoundObjects* Player(std::vector<SoundData> list, int id = 0, bool playOnAwake = false) {
        platform::GameObject* go = world().CreateObject("Player");
        go->SetActive(false);
        go->AddComponent<platform::AudioSource>();
        auto* p = go->AddComponent<SoundObjects>();
        p->listSoundDatas = std::move(list);
        p->id = id;
        p->playOnAwake = playOnAwake;
        go->SetActive(true);
        return p;
    }
    static std::vector<std::string> VibratorLines() {
        std::vector<std::string> out;
        for (const auto& line : platform::Log::Captured()) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            if (line.text.rfind("Vibrator: ", 0) == 0) {
                out.push_back(line.text);
            }
        }
        return out;
    }
};

TEST_F(SoundTest, EffectVolumeAndPitch) {
    Boot();
    Frames(1);
    SoundObjects* p = Player({Entry(1, 1.25f)});
    platform::AudioSource* src = p->source();
    p->PlaySound(0, -1);
    // Entry volume 1 at the saved 80 % gives 0.8. The pitch argument -1 means the entry's own
    // pitch, 1.25.
    EXPECT_FLOAT_EQ(src->volume, 0.8f);
    EXPECT_FLOAT_EQ(src->pitch, 1.25f);
    EXPECT_TRUE(src->isPlaying());
    p->PlaySound(0, 1.5f);
    EXPECT_FLOAT_EQ(src->pitch, 1.5f);
    // Zero is a real pitch and is taken as given; only negative values select the entry's own.
    p->PlaySound(0, 0);
    EXPECT_FLOAT_EQ(src->pitch, 0);
    // Comparisons with NaN are false, so a plain "below zero" test would let it through to the
    // source; it has to end at the entry's pitch as well.
    p->PlaySound(0, std::nanf(""));
    EXPECT_FLOAT_EQ(src->pitch, 1.25f);
    save().volumeSound = 0;
    p->PlaySound(0, -1);
    EXPECT_FLOAT_EQ(src->volume, 0);
    // A marker that neither entry nor save would produce: if it survives, both bad indexes left
    // the source untouched.
    src->volume = 0.33f;
    p->PlaySound(1, -1);  // past the end of the list
    p->PlaySound(-1, -1);
    EXPECT_FLOAT_EQ(src->volume, 0.33f);
}

TEST_F(SoundTest, WakingPreparesItsEntryAndPlaysTheFirst) {
    Boot();
    Frames(1);
    // The id 2 selects the third entry, whose clip, volume and pitch are put on the source without
    // starting it.
    SoundObjects* quiet =
        Player({Entry(1, 1), Entry(0.5f, 1), Entry(0.25f, 0.75f, "sounds/music.ogg")}, 2);
    EXPECT_EQ(quiet->source()->clip.path, "sounds/music.ogg");
    EXPECT_FLOAT_EQ(quiet->source()->volume, 0.25f);  // not scaled by the save
    EXPECT_FLOAT_EQ(quiet->source()->pitch, 0.75f);
    EXPECT_FALSE(quiet->source()->isPlaying());
    SoundObjects* loud =
        Player({Entry(1, 1), Entry(0.5f, 1), Entry(0.25f, 0.75f, "sounds/music.ogg")}, 2, true);
    // With playOnAwake the first entry replaces the one chosen by id, and its volume is scaled: 1
    // at 80 % is 0.8, not 0.25.
    EXPECT_EQ(loud->source()->clip.path, "sounds/click.wav");
    EXPECT_FLOAT_EQ(loud->source()->volume, 0.8f);
    EXPECT_TRUE(loud->source()->isPlaying());
}

TEST_F(SoundTest, NothingPlaysWithoutTheSaveOwner) {
    // No game is booted here, so there is no save to take the sound level from, and PlaySound must
    // return without playing.
    StartEmpty();
    SoundObjects* p = Player({Entry(1, 1)});
    p->PlaySound(0, -1);
    EXPECT_FALSE(p->source()->isPlaying());
}

TEST_F(SoundTest, MusicStartsAfterHalfASecondAndFollowsTheSwitch) {
    Boot();
    SoundManager* music = GameManager::Instance->soundManager.Get();
    ASSERT_NE(music, nullptr);
    Frames(1);
    // The two waits bracket the delay: silent at about 0.4 s, playing at about 0.6 s.
    Seconds(0.4f);
    EXPECT_FALSE(music->source()->isPlaying());
    Seconds(0.2f);
    EXPECT_TRUE(music->source()->isPlaying());
    EXPECT_FLOAT_EQ(music->source()->volume, 0.4f);  // 0.5 at 80 %
    EnterLevel();
    scene()->BtnSetting();
    scene()->popupSettings->BtnMusic();
    EXPECT_EQ(save().volumeMusic, 0);
    EXPECT_NE(store().GetString("GameSave").find("\"volumeMusic\":0"), std::string::npos);
    EXPECT_FLOAT_EQ(music->source()->volume, 0);
    // Switching music off mutes the source but does not stop it, so switching on needs only the
    // volume.
    EXPECT_TRUE(music->source()->isPlaying());
    scene()->popupSettings->BtnMusic();
    EXPECT_FLOAT_EQ(music->source()->volume, 0.4f);
}

TEST_F(SoundTest, VibratorCallsTheService) {
    StartEmpty();
    Vibrator::Vibrate(Vibration::MEDIUM);
    // The explicit 64-bit type picks the overload logged as "(long)"; the enum value above goes
    // out as "(int)".
    Vibrator::Vibrate(int64_t{135});
    Vibrator::Cancel();
    EXPECT_EQ(VibratorLines(),
              (std::vector<std::string>{"Vibrator: vibrate 250 ms (int)",
                                        "Vibrator: vibrate 135 ms (long)", "Vibrator: cancel"}));
    EXPECT_FALSE(Vibrator::IsAndroid());
}

TEST_F(SoundTest, DevelopmentVibrationSequence) {
    StartEmpty();
    world().CreateObject("Test")->AddComponent<VibrationTest>();
    // Long enough for the sequence to reach its cancel; a missing, extra or reordered call would
    // fail the comparison.
    Seconds(36);
    EXPECT_EQ(VibratorLines(),
              (std::vector<std::string>{
                  "Vibrator: vibrate 100 ms (int)", "Vibrator: vibrate 250 ms (int)",
                  "Vibrator: vibrate 500 ms (int)", "Vibrator: vibrate 1000 ms (int)",
                  "Vibrator: vibrate 135 ms (long)", "Vibrator: vibrate 650 ms (long)",
                  "Vibrator: vibrate 2000 ms (long)", "Vibrator: vibrate 2000 ms (long)",
                  "Vibrator: cancel"}));
}

}  // namespace

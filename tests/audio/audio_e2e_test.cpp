// End to end on a real (disk or dummy) SDL audio device: an effect reaches
// the output file, KORVANTH_MUTE keeps it silent, and the device-only paths
// of the mixer and the wrappers.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include "audio/mixer.h"
#include "audio/sfx.h"
#include "audio_fixtures.h"

namespace {

using AudioFixtures::wav;

// SDL reads its driver settings from a copy of the environment made at its
// first use, so the tests choose the driver through hints.
struct AudioDriver {
    explicit AudioDriver(const char* name, const std::string& file = "") {
        SDL_SetHintWithPriority(SDL_HINT_AUDIO_DRIVER, name, SDL_HINT_OVERRIDE);
        if (!file.empty())
            SDL_SetHintWithPriority(SDL_HINT_AUDIO_DISK_OUTPUT_FILE, file.c_str(),
                                    SDL_HINT_OVERRIDE);
    }
    ~AudioDriver() {
        SDL_ResetHint(SDL_HINT_AUDIO_DRIVER);
        SDL_ResetHint(SDL_HINT_AUDIO_DISK_OUTPUT_FILE);
    }
};

// Plays a loud tone on the disk driver and gives the bytes it wrote.
std::vector<uint8_t> diskOutput(const TestSupport::TempDir& dir, bool mute,
                                const char* master = nullptr) {
    AudioDriver driver("disk", dir.file("out.raw"));
    TestSupport::EnvGuard muted("KORVANTH_MUTE", mute ? "1" : nullptr);
    TestSupport::EnvGuard volume("KORVANTH_VOLUME", master);
    TestSupport::writeFile(dir.file("tone.wav"), wav(22050, 44100, 1));
    const int id = Audio::loadSample(dir.file("tone.wav"), 2);
    EXPECT_GE(id, 0);
    EXPECT_TRUE(Audio::init());
    SetSoundVolume(255);
    EXPECT_GE(PlaySampleEx(id, -1, 255, 0.0f), 0);
    // A tenth of a second of float stereo output at least, however slowly
    // the device thread runs under load; ten seconds is only a safety net.
    const std::string out = dir.file("out.raw");
    for (int waited = 0; TestSupport::fileSize(out) < 44100 * 8 / 10 && waited < 10000;
         waited += 10)
        SDL_Delay(10);
    Audio::shutdown();
    return TestSupport::readFile(dir.file("out.raw"));
}

size_t nonZeroBytes(const std::vector<uint8_t>& bytes) {
    size_t n = 0;
    for (uint8_t b : bytes) n += b != 0;
    return n;
}

TEST(AudioEndToEnd, AnEffectReachesTheOutput) {
    TestSupport::TempDir dir;
    const std::vector<uint8_t> out = diskOutput(dir, false);
    ASSERT_GT(out.size(), 4000u);
    EXPECT_GT(nonZeroBytes(out), out.size() / 4);
}

TEST(AudioEndToEnd, MuteKeepsTheOutputSilent) {
    TestSupport::TempDir dir;
    const std::vector<uint8_t> out = diskOutput(dir, true);
    ASSERT_GT(out.size(), 4000u);
    EXPECT_EQ(nonZeroBytes(out), 0u);
}

// The loudest float of the driver's float stereo output.
float peakOf(const std::vector<uint8_t>& bytes) {
    float peak = 0;
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4) {
        float x = 0;
        SDL_memcpy(&x, bytes.data() + at, 4);
        peak = SDL_max(peak, SDL_fabsf(x));
    }
    return peak;
}

TEST(AudioEndToEnd, MasterVolumeScalesTheOutput) {
    const float tone = 12000.0f / 32768.0f;  // the tone's peak at full gain
    const struct {
        const char* volume;
        float peak;
    } cases[] = {{nullptr, tone}, {"0.5", tone / 2}, {"not a number", 0.0f}};
    for (const auto& c : cases) {
        TestSupport::TempDir dir;
        const std::vector<uint8_t> out = diskOutput(dir, false, c.volume);
        ASSERT_GT(out.size(), 4000u) << (c.volume ? c.volume : "unset");
        EXPECT_NEAR(peakOf(out), c.peak, 0.01f) << (c.volume ? c.volume : "unset");
    }
}

TEST(AudioEndToEnd, DeviceCalls) {
    AudioDriver driver("dummy");
    ASSERT_TRUE(Audio::init());
    TestSupport::TempDir dir;
    TestSupport::writeFile(dir.file("loop.wav"), wav(4410, 44100, 1));
    TestSupport::writeFile(dir.file("song.WAV"), wav(44100, 22050, 2));
    TestSupport::writeFile(dir.file("song.mod"), AudioFixtures::module());
    TestSupport::writeFile(dir.file("junk.ogg"), std::vector<uint8_t>(300, 3));
    const int id = Audio::loadSample(dir.file("loop.wav"), 1);
    SetSoundVolume(255);

    EXPECT_EQ(PlaySampleEx(id, -1, 256, 0.0f), -1);
    EXPECT_EQ(PlaySampleEx(id, -1, -1, 0.0f), -1);
    const int first = PlayLoopEx(0, id, -1, 300, 0.0f);  // index past the table: 255
    EXPECT_NE(first, 0);
    EXPECT_EQ(first & 63, 1);
    const int second = PlayLoopEx(first, id, 22050, 128, -1.0f);
    EXPECT_NE(second, first);
    EXPECT_EQ(PlayLoopEx(second, -1, -1, 255, 0.0f), 0);  // keeps the loop playing
    EXPECT_EQ(Audio::playLooped(-1, 1.0f, 0, 0.0f), 0);
    EXPECT_EQ(Audio::playSample(id + 1000, 1.0f, 0, 0.0f), -1);
    SlideLoopVolume(second, 10, 100);
    SlideLoopFrequency(second, 30000, 100);
    EXPECT_EQ(StopLoop(second), 0);

    // Music: a decoded track at 44100 Hz, a module, and files that fail.
    EXPECT_TRUE(Audio::playFile(dir.file("song.WAV")));
    EXPECT_EQ(Audio::musicLengthMs(), 2000);
    EXPECT_GE(Audio::musicPosition(), 0);
    Audio::setMusicPosition(44100 * 4);
    EXPECT_EQ(Audio::musicPosition() % 4, 0);
    EXPECT_FALSE(Audio::playFile(dir.file("missing.mp3")));
    EXPECT_FALSE(Audio::playFile(dir.file("junk.ogg")));
    EXPECT_GE(Audio::musicPosition(), 0);  // those leave the track playing
    EXPECT_TRUE(Audio::playFile(dir.file("song.mod")));
    EXPECT_GT(Audio::musicLengthMs(), 7000);
    EXPECT_FALSE(Audio::playStream(dir.file("junk.ogg")));
    EXPECT_EQ(Audio::musicPosition(), -1);  // a failed stream stops the music
    EXPECT_TRUE(Audio::playModule(dir.file("song.mod")));
    Audio::setMusicVolume(0.5f);
    Audio::pauseAll();
    Audio::resumeAll();
    Audio::setSilent(true);
    SDL_Delay(50);
    Audio::setSilent(false);
    Audio::stopAll();
    EXPECT_EQ(Audio::musicPosition(), -1);
    EXPECT_EQ(Audio::musicLengthMs(), 0);
    Audio::releaseSample(id);
    Audio::shutdown();
    EXPECT_FALSE(Audio::hasDevice());
}

}  // namespace

// Voices: the speech queue against a driven Game::now, and loading a pack
// from a temporary install folder.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include "game/game.h"
#include "audio/mixer.h"
#include "audio/sample_files.h"
#include "audio/voices.h"
#include "audio_fixtures.h"
#include "game/game_state.h"
#include "game/profile_slot.h"
#include "resources/settings.h"
#include "audio/hooks.h"

namespace {

using AudioFixtures::wav;

// Gives a WAV of `ms` milliseconds at 22050 samples a second: 800 ms makes 17640 samples. The
// lengths used here are multiples of 100, so the integer division drops nothing and the mixer
// reports exactly the length asked for.
std::vector<uint8_t> lasting(int ms) { return wav(22050 * ms / 1000, 22050, 1); }
std::string noFile(const std::string&) { return ""; }
std::string noHdFile(const std::string&, const std::string&) { return ""; }

// The queue and its free time live outside the fixture and carry over between tests run in one
// process. SetUp() empties the queue, but the free time survives that, so a test has to set
// Game::now and queue a speech before it relies on a time.
class SpeechQueue : public ::testing::Test {
protected:
    TestSupport::TempDir dir;
    // Sample ids, named after their lengths in milliseconds; -1 is the id that say() drops as no
    // sample.
    int s800 = -1, s600 = -1;
    void SetUp() override {
        TestSupport::writeFile(dir.file("a.wav"), lasting(800));
        TestSupport::writeFile(dir.file("b.wav"), lasting(600));
        s800 = Audio::loadSample(dir.file("a.wav"), 1);
        s600 = Audio::loadSample(dir.file("b.wav"), 1);
        // The times expected below are sums of these two lengths, so a wrong length stops the test
        // here instead of looking like a queue error.
        ASSERT_EQ(Audio::sampleLengthMs(s800), 800);
        ASSERT_EQ(Audio::sampleLengthMs(s600), 600);
        *Settings::intAt(Settings::voiceMessages) = 1;
        Voices::clearQueue();
    }
    // Frames at these times; the queue length after each.
    std::vector<int> framesAt(std::initializer_list<int> times) {
        std::vector<int> lengths;
        for (int t : times) {
            Game::now = t;
            Voices::update();
            lengths.push_back(Voices::queueLength());
        }
        return lengths;
    }
};

TEST_F(SpeechQueue, QueuedAnnouncementsFollowEachOtherWithTheirGaps) {
    Game::now = 1000;
    Voices::say(s800, 200, 1);
    Voices::say(s600, 200, 1);
    ASSERT_EQ(Voices::queueLength(), 2);
    // The first entry starts at once and takes 800 + 200 ms. The second starts at 2000 and takes
    // 600 + 200 ms, which puts the free time at 2800.
    EXPECT_EQ(Voices::queueStartAt(0), 1000u);
    EXPECT_EQ(Voices::queueStartAt(1), 2000u);
    EXPECT_EQ(Voices::freeAt(), 2800u);
    // Each plays at the first frame strictly after its time, one per frame.
    EXPECT_EQ(framesAt({1000, 1001, 1500, 2000, 2001, 2017}), (std::vector<int>{2, 1, 1, 1, 0, 0}));
}

TEST_F(SpeechQueue, RequestsThatAreDropped) {
    Game::now = 1000;
    Voices::say(s600, 0, 1);  // free at 1600
    // This frame takes the speech off the queue, yet the voice counts as busy until 1600, which
    // the first row depends on.
    framesAt({1001});
    ASSERT_EQ(Voices::freeAt(), 1600u);
    struct Row {
        const char* what;
        int now, sample, queued;
        int lengthAfter;
    };
    const Row rows[] = {
        {"queued 0 before the last speech ended", 1600, s800, 0, 0},
        {"a negative queued value", 1700, s800, -1, 0},
        {"no sample", 1700, -1, 1, 0},
        {"queued 0 once it ended", 1601, s800, 0, 1},
        {"queued 0 while something waits", 1602, s600, 0, 1},
        {"queued 1 while something waits", 1602, s600, 1, 2},
    };
    // The rows share one queue, so their order matters. The clock can step back from 1700 to 1601
    // because the dropped requests left nothing behind. The speech accepted at 1601 runs to 1601 +
    // 800 = 2401, where the last row's entry is placed.
    for (const Row& r : rows) {
        Game::now = r.now;
        Voices::say(r.sample, 0, r.queued);
        EXPECT_EQ(Voices::queueLength(), r.lengthAfter) << r.what;
    }
    EXPECT_EQ(Voices::queueStartAt(0), 1601u);
    EXPECT_EQ(Voices::queueStartAt(1), 2401u);
}

TEST_F(SpeechQueue, HoldsTenEntries) {
    Game::now = 5000;
    for (int i = 0; i < 9; ++i) Voices::say(s600, 10, 1);
    Voices::say(s600, 10, 1);
    EXPECT_EQ(Voices::queueLength(), 10);
    // Taken while the queue is full: the refused eleventh request must not move it.
    const uint32_t freeAt = Voices::freeAt();
    Voices::say(s800, 10, 1);
    EXPECT_EQ(Voices::queueLength(), 10);
    EXPECT_EQ(Voices::freeAt(), freeAt);
    Voices::clearQueue();
    EXPECT_EQ(Voices::queueLength(), 0);
    EXPECT_EQ(Voices::freeAt(), freeAt);  // clearing keeps the free time
}

TEST_F(SpeechQueue, VoiceMessagesOff) {
    Game::now = 1000;
    Voices::say(s800, 0, 1);
    *Settings::intAt(Settings::voiceMessages) = 0;
    // The setting counts at the moment of the request: this one is refused, while the one before
    // keeps its place.
    Voices::say(s600, 0, 1);
    EXPECT_EQ(Voices::queueLength(), 1);
    // What waits still leaves on time, silently.
    EXPECT_EQ(framesAt({1000, 1001}), (std::vector<int>{1, 0}));
}

TEST(VoicePacks, LoadThePackOfTheSetting) {
    TestSupport::TempDir dir;
    const std::string voices = dir.file("data/samples/voices");
    SDL_CreateDirectory((voices + "/1").c_str());
    SDL_CreateDirectory((voices + "/2").c_str());
    TestSupport::writeFile(voices + "/1/KV.ID", {'1'});
    // The readable WAV files differ in length, so the length of a loaded sample tells which file
    // it came from.
    TestSupport::writeFile(voices + "/1/GetReady.wav", lasting(300));
    TestSupport::writeFile(voices + "/1/getready.mp3", std::vector<uint8_t>(400, 9));
    TestSupport::writeFile(voices + "/1/Bronze.WAV", lasting(200));
    TestSupport::writeFile(voices + "/1/extralife.wav", std::vector<uint8_t>(40, 1));  // damaged
    TestSupport::writeFile(voices + "/2/getready.wav", lasting(500));
    TestSupport::writeFile(dir.file("data/samples/Welcome.wav"), lasting(100));
    AudioHooks::modFile = noFile;
    AudioHooks::hdSoundFile = noHdFile;
    Game::installDir = dir.path();
    ProfileSlot::current = -1;
    *Settings::intAt(Settings::voicePack) = 1;

    Voices::load();
    // Kept across the next load, to show that the old id goes dead and is not given to the same
    // name again.
    const int getready = Voices::sample("getready");
    EXPECT_EQ(Audio::sampleLengthMs(getready), 300);  // .wav before .mp3
    EXPECT_EQ(Audio::sampleLengthMs(Voices::sample("Bronze")), 200);
    EXPECT_EQ(Voices::sample("bronze"), -1);  // names are exact
    EXPECT_EQ(Voices::sample("extralife"), -1);
    EXPECT_EQ(Voices::sample("goodbye"), -1);                          // nowhere
    EXPECT_EQ(Audio::sampleLengthMs(Voices::sample("welcome")), 100);  // from the effects
    EXPECT_EQ(Voices::sample("nosuchname"), -1);
    EXPECT_EQ(Voices::sample(nullptr), -1);
    EXPECT_TRUE(Voices::packExists(1));
    EXPECT_FALSE(Voices::packExists(2));  // no marker file
    EXPECT_FALSE(Voices::packExists(3));

    // Another pack: the old samples are released, ids change.
    *Settings::intAt(Settings::voicePack) = 2;
    // Pack 2 loads although packExists(2) is false: load() does not ask for the marker file.
    Voices::load();
    EXPECT_EQ(Audio::sampleLengthMs(getready), 0);
    EXPECT_NE(Voices::sample("getready"), getready);
    EXPECT_EQ(Audio::sampleLengthMs(Voices::sample("getready")), 500);
    EXPECT_EQ(Voices::sample("Bronze"), -1);
    EXPECT_EQ(Audio::sampleLengthMs(Voices::sample("welcome")), 100);

    *Settings::intAt(Settings::voicePack) = -7;  // a pack that cannot exist
    // With no folder for the pack its own names stay without a sample, while the effects folder
    // still supplies "welcome".
    Voices::load();
    EXPECT_EQ(Voices::sample("getready"), -1);
    EXPECT_GE(Voices::sample("welcome"), 0);
}

TEST(VoicePacks, NamesList) {
    int bonus = 0;
    // The std::string makes this a comparison of text rather than of pointers; each match adds
    // one.
    for (const char* n : Voices::kNames) bonus += std::string(n) == "bonus";
    EXPECT_EQ(bonus, 2);
    EXPECT_STREQ(Voices::kNames[0], "bonus");
    EXPECT_STREQ(Voices::kNames[Voices::kNameCount - 1], "youarethe");
}

}  // namespace

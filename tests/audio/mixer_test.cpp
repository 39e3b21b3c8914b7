// The mixer's public calls without a sound device: samples load and keep
// their ids, nothing plays, positions read -1 and lengths 0.
#include <gtest/gtest.h>

#include "audio/mixer.h"
#include "audio_fixtures.h"

namespace {

using AudioFixtures::wav;

TEST(MixerWithoutDevice, SamplesLoadButNothingPlays) {
    ASSERT_FALSE(Audio::hasDevice());
    TestSupport::TempDir dir;
    // The arguments are frames, rate and channels: a.wav lasts 22050 / 22050 = 1000 ms, and b.WAV
    // below 441 / 44100 = 10 ms. The upper-case extension has to load as well.
    ASSERT_TRUE(TestSupport::writeFile(dir.file("a.wav"), wav(22050, 22050, 1)));
    ASSERT_TRUE(TestSupport::writeFile(dir.file("b.WAV"), wav(441, 44100, 2)));
    ASSERT_TRUE(TestSupport::writeFile(dir.file("empty.wav"), {}));
    ASSERT_TRUE(TestSupport::writeFile(dir.file("junk.ogg"), std::vector<uint8_t>(500, 7)));

    const std::vector<uint8_t> vorbis = AudioFixtures::ogg(dir, wav(11025, 22050, 2), "tone");
    ASSERT_FALSE(vorbis.empty()) << "oggenc could not encode";
    ASSERT_TRUE(TestSupport::writeFile(dir.file("tone.OGG"), vorbis));
    const int ogg = Audio::loadSample(dir.file("tone.OGG"), 1);
    ASSERT_GE(ogg, 0);
    // 11025 frames at 22050 Hz are 500 ms; the slack is for a length that does not come back
    // exactly from the encoded file.
    EXPECT_NEAR(Audio::sampleLengthMs(ogg), 500, 3);

    const int a = Audio::loadSample(dir.file("a.wav"), 2);
    const int b = Audio::loadSample(dir.file("b.WAV"), 2);
    ASSERT_GE(a, 0);
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(Audio::sampleLengthMs(a), 1000);
    EXPECT_EQ(Audio::sampleLengthMs(b), 10);
    // A file that is missing, empty or undecodable gives -1 and uses up no id, which the last
    // check of this test depends on.
    EXPECT_EQ(Audio::loadSample(dir.file("missing.wav"), 1), -1);
    EXPECT_EQ(Audio::loadSample(dir.file("empty.wav"), 1), -1);
    EXPECT_EQ(Audio::loadSample(dir.file("junk.ogg"), 1), -1);
    EXPECT_EQ(Audio::sampleLengthMs(-1), 0);
    EXPECT_EQ(Audio::sampleLengthMs(b + 1), 0);

    EXPECT_EQ(Audio::playSample(a, 1.0f, 0, 0.0f), -1);
    // Failure looks different here: playSample answers -1 but playLooped 0, so 0 cannot stand for
    // a running loop.
    EXPECT_EQ(Audio::playLooped(a, 1.0f, 0, 0.0f), 0);
    // No loop has started, so 65 names no playing channel and the call only has to return.
    Audio::slideVolume(65, 0.5f, 10);
    Audio::stopChannel(65);
    EXPECT_FALSE(Audio::playFile(dir.file("a.wav")));
    EXPECT_FALSE(Audio::playModule(dir.file("a.wav")));
    EXPECT_FALSE(Audio::playStream(dir.file("a.wav")));
    EXPECT_EQ(Audio::musicPosition(), -1);
    EXPECT_EQ(Audio::musicLengthMs(), 0);
    Audio::setMusicPosition(400);
    Audio::pauseAll();
    Audio::resumeAll();
    Audio::stopAll();

    // A released sample keeps its id; the next load takes a new one.
    Audio::releaseSample(a);
    EXPECT_EQ(Audio::sampleLengthMs(a), 0);
    EXPECT_EQ(Audio::sampleLengthMs(b), 10);
    // b + 1 shows two things: the three failed loads took no id, and the freed id a is not handed
    // out again, so an old id cannot come to mean another sample.
    EXPECT_EQ(Audio::loadSample(dir.file("a.wav"), 2), b + 1);
}

}  // namespace

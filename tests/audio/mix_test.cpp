// The mix step and the voice, handle and music steps it shares with the
// callback, driven on a state of their own (no device, no audio thread).
#include <gtest/gtest.h>

#include <SDL3/SDL.h>
#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <memory>

#include "audio/mix.h"
#include "audio_fixtures.h"

using namespace Audio;

namespace {

// Owns one mixer state together with the samples its voices play. Voices refer to a sample by
// address, so the samples must stay where they are while a voice uses them; the unique_ptr member
// and the declared destructor rule out copying and moving a World.
struct World {
    std::unique_ptr<MixerState> state = std::make_unique<MixerState>();
    Sample flat;  // every frame left 1, right 0.5; 44100 Hz
    Sample ramp;  // frame i: left i, right -i; 4 frames
    Sample slow;  // the ramp at 22050 Hz
    World() {
        // 1000 interleaved stereo frames: left values at even indexes, right values at odd ones,
        // which the loop below halves.
        flat.data.assign(2 * 1000, 1.0f);
        for (size_t i = 1; i < flat.data.size(); i += 2) flat.data[i] = 0.5f;
        // Above the 32 voices of the mixer, so a case can fill the whole voice table with this
        // sample before its own limit matters.
        flat.maxVoices = 40;
        ramp.data = {0, 0, 1, -1, 2, -2, 3, -3};
        ramp.maxVoices = 4;
        // The copy is taken before the rate changes, so slow has the same frames and the same
        // limit of 4 voices; the rate alone differs.
        slow = ramp;
        slow.rate = 22050;
    }
    // Runs while state is still alive, since members are destroyed after the destructor body;
    // music a case left playing is released here.
    ~World() { releaseMusic(state->music); }
    MixerState& s() { return *state; }
    // Reads the interleaved output of the latest mix call. The index is not checked, so frame must
    // be below the frame count that call returned.
    float left(int frame) const { return state->mix[static_cast<size_t>(frame) * 2]; }
    float right(int frame) const { return state->mix[static_cast<size_t>(frame) * 2 + 1]; }
    // Compares addresses, not contents: ramp and slow hold equal frames but are counted apart.
    int voicesOf(const Sample& sample) const {
        int n = 0;
        for (const MixerVoice& v : state->voices) n += v.sample == &sample;
        return n;
    }
};

// One row of the table below. The lambda gets a fresh World, so serials start at 1 and voices are
// handed out from 0 in each case.
struct MixCase {
    const char* name;
    std::function<void(World&)> run;
};

// Checks the left channel of as many frames as there are expected values; later frames are not
// looked at, and the caller must have mixed at least that many.
void expectLefts(World& w, std::vector<float> expected) {
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(w.left(static_cast<int>(i)), expected[i]) << "frame " << i;
}

// Names become test names through caseName, so two names must not differ in punctuation or spaces
// alone.
const MixCase kCases[] = {
    {"tiny requests",
     [](World& w) {
         // mix takes a size in bytes and returns whole frames. A frame is two floats, 8 bytes, and
         // a remainder is dropped: 12 bytes give 1 frame, 47 give 5.
         EXPECT_EQ(mix(w.s(), 0), 0);
         EXPECT_EQ(mix(w.s(), 7), 0);
         EXPECT_EQ(mix(w.s(), 12), 1);
         EXPECT_EQ(w.s().mix.size(), 2u);
         EXPECT_EQ(mix(w.s(), 8 * 5 + 7), 5);
     }},
    {"voice limit restarts the quietest voice of the sample",
     [](World& w) {
         w.flat.maxVoices = 3;
         // The arguments after the gain are the frequency in Hz (0 for the file's own rate), the
         // pan and whether the voice loops. The result is the voice index, or -1 when nothing was
         // started.
         EXPECT_EQ(startVoice(w.s(), &w.flat, 0.9f, 0, 0, false), 0);
         EXPECT_EQ(startVoice(w.s(), &w.flat, 0.3f, 0, 0, false), 1);
         EXPECT_EQ(startVoice(w.s(), &w.flat, 0.6f, 0, 0, false), 2);
         // Moves all three voices off frame 0, so that position 0.0 below proves a restart rather
         // than an untouched voice.
         mix(w.s(), 8 * 10);
         // The limit of 3 is reached, so voice 1, the one at gain 0.3, is taken over although
         // other voices of the table are free. This is the fourth start, hence serial 4.
         EXPECT_EQ(startVoice(w.s(), &w.flat, 1.0f, 0, 0, false), 1);
         EXPECT_EQ(w.voicesOf(w.flat), 3);
         EXPECT_EQ(w.s().voices[1].serial, 4u);
         EXPECT_EQ(w.s().voices[1].position, 0.0);  // restarted from the beginning
         EXPECT_FLOAT_EQ(w.s().voices[1].volumeLeft, 1.0f);
     }},
    {"equal gains: the lower voice is restarted",
     [](World& w) {
         w.flat.maxVoices = 2;
         startVoice(w.s(), &w.flat, 0.5f, 0, 0, false);
         startVoice(w.s(), &w.flat, 0.5f, 0, 0, false);
         // Both candidates have gain 0.5, and the tie goes to index 0.
         EXPECT_EQ(startVoice(w.s(), &w.flat, 0.5f, 0, 0, false), 0);
     }},
    {"all 32 voices busy: a sample below its limit does not play",
     [](World& w) {
         // The voices loop and flat allows 40, so all 32 starts succeed in index order and none of
         // them ends by itself.
         for (int i = 0; i < kVoiceCount; ++i)
             ASSERT_EQ(startVoice(w.s(), &w.flat, 0.1f, 0, 0, true), i);
         // ramp has no voice of its own to restart, and a voice of another sample is not taken
         // even though this start is ten times as loud.
         EXPECT_EQ(startVoice(w.s(), &w.ramp, 1.0f, 0, 0, false), -1);
         EXPECT_EQ(w.voicesOf(w.flat), 32);
         EXPECT_EQ(w.s().serial, 33u);  // the refused start took a serial too
     }},
    {"a sample with limit 0 never plays",
     [](World& w) {
         w.ramp.maxVoices = 0;
         EXPECT_EQ(startVoice(w.s(), &w.ramp, 1.0f, 0, 0, false), -1);
     }},
    {"pans",
     [](World& w) {
         // A pan lowers the far side and leaves the near side at full gain: +0.5 gives left 0.8 x
         // (1 - 0.5) = 0.4, and -0.25 gives right 0.8 x 0.75 = 0.6.
         const int a = startVoice(w.s(), &w.flat, 0.8f, 0, 0.5f, false);
         EXPECT_FLOAT_EQ(w.s().voices[a].volumeLeft, 0.4f);
         EXPECT_FLOAT_EQ(w.s().voices[a].volumeRight, 0.8f);
         const int b = startVoice(w.s(), &w.flat, 0.8f, 0, -0.25f, false);
         EXPECT_FLOAT_EQ(w.s().voices[b].volumeLeft, 0.8f);
         EXPECT_FLOAT_EQ(w.s().voices[b].volumeRight, 0.6f);
         const int c = startVoice(w.s(), &w.flat, 0.8f, 0, 1.5f, false);  // out of range: centre
         EXPECT_FLOAT_EQ(w.s().voices[c].volumeLeft, 0.8f);
         EXPECT_FLOAT_EQ(w.s().voices[c].volumeRight, 0.8f);
         // A null sample marks a voice as free. Dropping these two leaves the first voice alone in
         // the mix, so the output can be compared with its gains.
         w.s().voices[b].sample = w.s().voices[c].sample = nullptr;
         mix(w.s(), 8);
         EXPECT_FLOAT_EQ(w.left(0), 0.4f);
         EXPECT_FLOAT_EQ(w.right(0), 0.4f);  // right channel data 0.5 x gain 0.8
     }},
    {"a 22050 Hz sample at its own rate advances half a frame",
     [](World& w) {
         // Frequency 0 means the file's own rate: 22050 / 44100 makes a step of 0.5 source frames
         // per output frame.
         const int v = startVoice(w.s(), &w.slow, 1.0f, 0, 0, false);
         EXPECT_DOUBLE_EQ(w.s().voices[v].step, 0.5);
         mix(w.s(), 8 * 8);
         // Positions run 0, 0.5, ... 3.5, and values between frames are interpolated. At 3.5 a
         // one-shot has no frame 4 to blend with, so the last value 3 is held.
         expectLefts(w, {0, 0.5f, 1, 1.5f, 2, 2.5f, 3, 3});  // the last frame is not blended onward
         EXPECT_FLOAT_EQ(w.right(3), -1.5f);
         // The eight frames brought the position to 4, the length of the sample, so after one more
         // request the voice must be free.
         mix(w.s(), 8);
         EXPECT_EQ(w.s().voices[v].sample, nullptr);
     }},
    {"an explicit frequency counts relative to the file's own rate",
     [](World& w) {
         // Asked for 22050 Hz files: a 44100 Hz file of the same sound
         // plays twice as many of its frames for the same pitch.
         struct Ask {
             const Sample* sample;
             int hz;
             double step;
         };
         // 22050 Hz is the neutral request: step = hz / 22050 x file rate / 44100. For slow at
         // 88200 Hz that is 4 x 0.5 = 2, for ramp 4 x 1 = 4.
         const Ask asks[] = {{&w.slow, 88200, 2.0},
                             {&w.slow, 11025, 0.25},
                             {&w.ramp, 88200, 4.0},
                             {&w.ramp, 22050, 1.0},
                             {&w.ramp, 11025, 0.5}};
         for (const Ask& a : asks) {
             const int v = startVoice(w.s(), a.sample, 1.0f, a.hz, 0, false);
             EXPECT_DOUBLE_EQ(w.s().voices[v].step, a.step) << a.hz;
             // Frees the voice by hand, so each request starts with an empty table and no voice
             // limit comes into play.
             w.s().voices[v].sample = nullptr;
         }
     }},
    {"one-shot voice frees itself after its last frame",
     [](World& w) {
         const int v = startVoice(w.s(), &w.ramp, 1.0f, 0, 0, false);
         // Six frames are asked of a four-frame sample: the end falls inside the request, the rest
         // stays silent and the voice is freed within the same call.
         mix(w.s(), 8 * 6);
         expectLefts(w, {0, 1, 2, 3, 0, 0});
         EXPECT_EQ(w.s().voices[v].sample, nullptr);
     }},
    {"looping voice wraps by whole lengths",
     [](World& w) {
         const int v = startVoice(w.s(), &w.ramp, 1.0f, 0, 0, true);
         mix(w.s(), 8 * 10);
         expectLefts(w, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1});
         // From 1 the step leads to 10, two whole lengths of 4 too far. Taking off a single length
         // would leave 6, still outside the data; the wrap has to give 2.
         w.s().voices[v].step = 9.0;  // jumps past more than one length
         w.s().voices[v].position = 1.0;
         mix(w.s(), 8 * 3);
         expectLefts(w, {1, 2, 3});  // 1, 10 -> 2, 11 -> 3 (from 2 + 9)
         EXPECT_NE(w.s().voices[v].sample, nullptr);
     }},
    {"slide lengths",
     [](World& w) {
         // The pan makes the sides differ, 0.5 left and 1.0 right, so the slides can be checked
         // for keeping it. The voice loops because the slides below read more than the 1000 frames
         // flat has.
         const int h = handleOf(w.s(), startVoice(w.s(), &w.flat, 1.0f, 0, 0.5f, true));
         slideVolume(w.s(), h, 0.0f, 10);
         const MixerVoice& v = w.s().voices[0];
         // 10 ms at 44100 Hz are 441 frames. The slide is counted in output frames, so it can end
         // in the middle of a request or run across several.
         EXPECT_EQ(v.volumeFramesLeft, 441);
         mix(w.s(), 8 * 440);
         EXPECT_EQ(v.volumeFramesLeft, 1);
         EXPECT_GT(v.volumeRight, 0.0f);
         mix(w.s(), 8);
         EXPECT_EQ(v.volumeFramesLeft, 0);
         // The tolerance allows for rounding gathered over 441 small float changes.
         EXPECT_NEAR(v.volumeRight, 0.0f, 1e-5);
         EXPECT_NEAR(v.volumeLeft, 0.0f, 1e-5);
         // Both sides have just reached about 0, so the pan can't be worked out from them any
         // more; the split 0.6 x 0.5 = 0.3 on the left shows that it is remembered apart from the
         // volumes.
         slideVolume(w.s(), h, 0.6f, 0);  // 0 ms: at once, pan kept
         EXPECT_FLOAT_EQ(v.volumeLeft, 0.3f);
         EXPECT_FLOAT_EQ(v.volumeRight, 0.6f);
         // Uses the same rule as a start: 44100 / 22050 x 44100 / 44100 = 2.
         slideFrequency(w.s(), h, 44100, 10);  // the 44100 Hz sample: relative to its rate
         EXPECT_EQ(v.stepFramesLeft, 441);
         mix(w.s(), 8 * 441);
         EXPECT_NEAR(v.step, 2.0, 1e-9);
         // Unlike in startVoice, 0 does not select the file's own rate here, which would have set
         // the step back to 1.
         slideFrequency(w.s(), h, 0, 0);  // no frequency: ignored
         EXPECT_NEAR(v.step, 2.0, 1e-9);
         // A negative duration acts like 0: the new step, 11025 / 22050 = 0.5, holds at once.
         slideFrequency(w.s(), h, 11025, -5);
         EXPECT_DOUBLE_EQ(v.step, 0.5);
     }},
    {"stale and malformed handles are ignored",
     [](World& w) {
         const int old = handleOf(w.s(), startVoice(w.s(), &w.flat, 1.0f, 0, 0, true));
         // A handle holds the serial of the start above its low six bits, and the voice index plus
         // one in them. Serial 1 on voice 0 gives 64 + 1 = 65.
         EXPECT_EQ(old, (1 << 6) | 1);
         stopChannel(w.s(), old);
         EXPECT_EQ(w.s().voices[0].sample, nullptr);
         const int now = handleOf(w.s(), startVoice(w.s(), &w.ramp, 0.5f, 0, 0, true));
         // The same voice is reused, so the low bits match the old handle. The serial, now 2, is
         // what tells the two apart.
         EXPECT_EQ(now, (2 << 6) | 1);
         // If the old handle still worked, these calls would silence, slow down and free the voice
         // that now plays ramp; the checks below look at all three.
         slideVolume(w.s(), old, 0.0f, 0);
         slideFrequency(w.s(), old, 11025, 0);
         stopChannel(w.s(), old);
         EXPECT_EQ(w.s().voices[0].sample, &w.ramp);
         EXPECT_FLOAT_EQ(w.s().voices[0].volumeLeft, 0.5f);
         EXPECT_DOUBLE_EQ(w.s().voices[0].step, 1.0);
         // Handle 0 has no serial and no voice. The others carry the right serial but bad low
         // bits: 0 names no voice, while 33 and 63 point past the 32 voices.
         for (int bad : {0, 2 << 6, (2 << 6) | 33, (2 << 6) | 63}) {
             EXPECT_EQ(voiceOfHandle(w.s(), bad), -1) << bad;
             stopChannel(w.s(), bad);
         }
         EXPECT_EQ(voiceOfHandle(w.s(), now), 0);
     }},
    {"silence and mute zero the output while everything advances",
     [](World& w) {
         const int v = startVoice(w.s(), &w.flat, 1.0f, 0, 0, true);
         w.s().silent = true;
         mix(w.s(), 8 * 4);
         for (float x : w.s().mix) EXPECT_EQ(x, 0.0f);
         // The voice moved on by the four silent frames, so a sound is heard from where it would
         // have been, not from where the silence began.
         EXPECT_DOUBLE_EQ(w.s().voices[v].position, 4.0);
         w.s().silent = false;
         w.s().mute = true;
         mix(w.s(), 8 * 4);
         for (float x : w.s().mix) EXPECT_EQ(x, 0.0f);
     }},
    {"master gain scales, gain 1 passes the mix on unchanged",
     [](World& w) {
         startVoice(w.s(), &w.ramp, 0.7f, 0, 0, true);
         mix(w.s(), 8 * 4);
         // Compared exactly, not within float tolerance: at master gain 1 no rounding may be added
         // to the voice's own product.
         EXPECT_EQ(w.left(3), 3.0f * 0.7f);
         w.s().masterGain = 0.5f;
         // ramp loops over 4 frames, so each request of 4 starts at frame 0 again and frame 3
         // reads the value 3: 3 x 0.7 x 0.5 = 1.05.
         mix(w.s(), 8 * 4);
         EXPECT_FLOAT_EQ(w.left(3), 1.05f);
         w.s().masterGain = 0.0f;
         mix(w.s(), 8);
         EXPECT_EQ(w.left(0), 0.0f);
     }},
    {"decoded track repeats seamlessly; seek past the end restarts it",
     [](World& w) {
         std::vector<float> track = {1, 2, 3, 4, 5, 6, 7, 8};  // 4 frames
         startDecoded(w.s().music, track);
         w.s().music.volume = 1.0f;
         EXPECT_EQ(w.s().music.lengthMs, 0);  // 4 frames: under a millisecond
         mix(w.s(), 8 * 6);
         expectLefts(w, {1, 3, 5, 7, 1, 3});
         // Positions are reported in bytes of 16-bit stereo, 4 per frame, although the output is
         // float. Six frames over a four-frame track stand at frame 2, so 8.
         EXPECT_EQ(musicPosition(w.s().music), 8);
         // Byte 4000 is frame 1000, far past the end, and is held to the end of the track.
         // streamPos counts floats there, 8, while the reported position is 4 frames x 4 = 16.
         setMusicPosition(w.s().music, 4 * 1000);
         EXPECT_EQ(w.s().music.streamPos, 8);
         EXPECT_EQ(musicPosition(w.s().music), 16);
         // The wrap happens when the next request reads on, which is why the position could stand
         // at the end just before.
         mix(w.s(), 8 * 2);
         expectLefts(w, {1, 3});
         // 7 / 4 rounds down to frame 1, which is reported as 4.
         setMusicPosition(w.s().music, 7);  // frame 1, the stray bytes dropped
         EXPECT_EQ(musicPosition(w.s().music), 4);
         setMusicPosition(w.s().music, -4);  // ignored
         EXPECT_EQ(musicPosition(w.s().music), 4);
     }},
    {"music gain (the paused game plays it at 5%)",
     [](World& w) {
         std::vector<float> track(2 * 100, 0.5f);
         startDecoded(w.s().music, track);
         w.s().music.volume = 0.05f;
         mix(w.s(), 8);
         EXPECT_FLOAT_EQ(w.left(0), 0.025f);
         // With no music playing the position is -1, which keeps it apart from a song standing at
         // its start, position 0.
         stopMusic(w.s().music);
         EXPECT_EQ(musicPosition(w.s().music), -1);
         EXPECT_EQ(w.s().music.lengthMs, 0);
         mix(w.s(), 8);
         EXPECT_EQ(w.left(0), 0.0f);
     }},
    {"module music plays, reports its length and seeks",
     [](World& w) {
         Music& m = w.s().music;
         // startModule gets nothing but the Music and the file, so the libxmp context is put in
         // place before the call.
         m.xmp = xmp_create_context();
         const std::vector<uint8_t> mod = AudioFixtures::module();
         ASSERT_TRUE(startModule(m, mod.data(), mod.size(), "test.mod"));
         EXPECT_NEAR(static_cast<double>(m.lengthMs), 7680.0,
                     100.0);  // 8 x 8 rows x 6 ticks x 20 ms
         // 0.1 s of output, enough to hear the note struck on row 0.
         mix(w.s(), 8 * 4410);
         float peak = 0;
         for (float x : w.s().mix) peak = std::max(peak, std::fabs(x));
         EXPECT_GT(peak, 0.05f);
         EXPECT_EQ(musicPosition(m) % 4, 0);
         // The player seeks to the start of the pattern holding the time
         // (1.92 s here) and reports it once it played on.
         setMusicPosition(m, int64_t{2000} * 441 / 10 * 4);
         // 441 frames are 10 ms. With patterns of 0.96 s, the 2.00 s asked for lies in the one
         // starting at 1.92 s, so about 1.93 s is expected, give or take 0.03 s.
         mix(w.s(), 8 * 441);
         EXPECT_NEAR(static_cast<double>(musicPosition(m)), 1.93 * 44100 * 4, 0.03 * 44100 * 4);
         const uint8_t junk[64] = {1, 2, 3};
         // The module above is still playing at this point, so the checks after this one show that
         // a failed start also ends the earlier music.
         EXPECT_FALSE(startModule(m, junk, sizeof junk, "junk.mod"));
         EXPECT_FALSE(m.modulePlaying);  // a failed start leaves the music stopped
         EXPECT_EQ(musicPosition(m), -1);
     }},
    {"Ogg Vorbis music is decoded whole to 44100 Hz and repeats",
     [](World& w) {
         TestSupport::TempDir dir;
         const std::vector<uint8_t> bytes =
             AudioFixtures::ogg(dir, AudioFixtures::wav(11025, 22050, 1), "tune");
         ASSERT_FALSE(bytes.empty()) << "oggenc could not encode";
         std::vector<float> track;
         int rate = 0;
         // The upper-case extension must select the decoder too. The true argument asks for
         // conversion to 44100 Hz, and rate returns the rate of the result, not that of the file.
         ASSERT_TRUE(decodeFile("tune.OGG", bytes.data(), bytes.size(), true, track, rate));
         EXPECT_EQ(rate, 44100);
         Music& m = w.s().music;
         startDecoded(m, track);
         ASSERT_TRUE(m.decodedPlaying);
         EXPECT_NEAR(static_cast<double>(m.lengthMs), 500.0, 10.0);  // 11025 frames at 22050 Hz
         m.volume = 1.0f;
         mix(w.s(), 8 * 4410);
         float peak = 0;
         for (size_t i = 0; i < w.s().mix.size(); i += 2) {
             peak = std::max(peak, std::fabs(w.s().mix[i]));
             // Inside a lambda an ASSERT leaves just the lambda; the World is still torn down
             // normally by the test body.
             ASSERT_FLOAT_EQ(w.s().mix[i], w.s().mix[i + 1]) << "a mono file plays on both sides";
         }
         EXPECT_NEAR(peak, 12000.0f / 32768.0f, 0.05f);
         // With the first request that makes 7 x 4410 = 30870 frames. The track has about 22050,
         // so the position should be near frame 8820; without the repeat it would exceed the bound
         // below.
         for (int i = 0; i < 6; ++i) mix(w.s(), 8 * 4410);  // 0.7 s: went round once
         EXPECT_LT(musicPosition(m), 22050 * 4);
         EXPECT_GT(musicPosition(m), 0);
     }},
    {"MP3 stream plays, repeats at its end and seeks",
     [](World& w) {
         TestSupport::TempDir dir;
         const std::vector<uint8_t> bytes =
             AudioFixtures::mp3(dir, AudioFixtures::wav(11025, 22050, 1), "tone");
         ASSERT_FALSE(bytes.empty()) << "lame could not encode";
         Music& m = w.s().music;
         std::vector<uint8_t> file = bytes;
         bool opened = false;
         ASSERT_TRUE(startStream(m, file, opened));
         EXPECT_TRUE(opened);
         // MP3 holds whole frames, 576 samples or about 26 ms each at 22050 Hz, and the encoder
         // pads the ends, so the length can be off by a couple of frames.
         EXPECT_NEAR(static_cast<double>(m.lengthMs), 500.0, 60.0);
         m.volume = 1.0f;
         mix(w.s(), 8 * 4410);
         float peak = 0;
         for (float x : w.s().mix) peak = std::max(peak, std::fabs(x));
         EXPECT_GT(peak, 0.2f);
         const int64_t pos = musicPosition(m);
         EXPECT_EQ(pos % 4, 0);
         EXPECT_GT(pos, 0);
         // The position must not run ahead of what was played, even if the decoder has already
         // read further into the file.
         EXPECT_LE(pos, 4410 * 4);
         // A second of a half-second song (22050 output frames) in callback-
         // sized requests: it went round at least once.
         for (int i = 0; i < 44; ++i) mix(w.s(), 8 * 1024);
         // 4410 + 44 x 1024 = 49466 frames were played. The bound leaves room for the encoder's
         // padding beyond 22050 frames, yet lies far below that total.
         EXPECT_LT(musicPosition(m), 26000 * 4);
         setMusicPosition(m, 22050 * 4 / 2);  // 0.25 s
         // 44100 bytes are frame 11025. Unlike the module, the stream reports the new position at
         // once, before anything is mixed.
         EXPECT_EQ(musicPosition(m), 22050 * 4 / 2);
         // A run of 0x55 contains no MP3 frame sync, so no frame can be found in it.
         std::vector<uint8_t> junk(4000, 0x55);
         // opened is still true from the first start, so the false below must have been written by
         // this call. The song that was playing is gone as well.
         EXPECT_FALSE(startStream(m, junk, opened));
         EXPECT_FALSE(opened);
         EXPECT_EQ(musicPosition(m), -1);
     }},
    {"MP3 stream with damage in its middle plays on past it",
     [](World& w) {
         TestSupport::TempDir dir;
         std::vector<uint8_t> bytes =
             AudioFixtures::mp3(dir, AudioFixtures::wav(88200, 22050, 1), "long");
         // At 64 kbit/s four seconds take about 32000 bytes. The check also makes sure that the
         // cut at the middle stays inside the file.
         ASSERT_GT(bytes.size(), 20000u) << "lame could not encode";
         // Four seconds of song; 3000 bytes of frames go from the middle, and
         // a stretch of junk longer than a frame search looks by default
         // takes their place.
         const size_t at = bytes.size() / 2;
         // at is an index, not an iterator, so it stays usable after the erase; the iterators are
         // formed anew for the insert.
         bytes.erase(bytes.begin() + at, bytes.begin() + at + 3000);
         bytes.insert(bytes.begin() + at, 6000, 0x55);
         Music& m = w.s().music;
         bool opened = false;
         ASSERT_TRUE(startStream(m, bytes, opened));
         m.volume = 1.0f;
         // Three seconds of output: the damage lies near 2 s, and the song
         // must not jump back to its start there.
         int64_t last = 0;
         // 129 x 1024 = 132096 frames, just under 3 s. The 3000 lost bytes are worth about 0.4 s,
         // so some 3.6 s of song remain and it has no proper reason to repeat within this loop.
         for (int i = 0; i < 129; ++i) {
             mix(w.s(), 8 * 1024);
             const int64_t pos = musicPosition(m);
             ASSERT_GE(pos, last) << "the position went back after request " << i;
             last = pos;
         }
         // 2.8 s in bytes of 16-bit stereo: a position that merely stood still at the damage would
         // pass the check in the loop but fail here.
         EXPECT_GT(last, int64_t(44100) * 4 * 28 / 10);
     }},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of MixCase.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const MixCase& c, std::ostream* os) { *os << c.name; }

class MixStep : public ::testing::TestWithParam<MixCase> {};

TEST_P(MixStep, Case) {
    // Built anew for each case and destroyed after it, so no voice, serial or music carries over.
    World w;
    GetParam().run(w);
}

// GoogleTest accepts letters, digits and underscores in a parameter name, so everything else
// becomes an underscore: "slide lengths" turns into slide_lengths.
std::string caseName(const ::testing::TestParamInfo<MixCase>& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Audio, MixStep, ::testing::ValuesIn(kCases), caseName);

// Whole-file decoding of samples: the decoder's own rate is kept.
TEST(DecodeFile, KeepsTheRateAndRejectsDamagedFiles) {
    std::vector<float> out;
    int rate = 0;
    const std::vector<uint8_t> mono = AudioFixtures::wav(100, 22050, 1, {1000, -2000});
    ASSERT_TRUE(decodeFile("a.WAV", mono.data(), mono.size(), false, out, rate));
    EXPECT_EQ(rate, 22050);
    // 100 mono frames with each value written to both sides: 200 floats.
    ASSERT_EQ(out.size(), 200u);  // mono became stereo
    EXPECT_FLOAT_EQ(out[0], 1000.0f / 32768.0f);
    EXPECT_FLOAT_EQ(out[1], out[0]);
    EXPECT_FLOAT_EQ(out[2], -2000.0f / 32768.0f);
    // The same vector is passed again. About 200 frames, 400 floats, are expected, so the earlier
    // 200 floats must have been replaced rather than added to.
    ASSERT_TRUE(decodeFile("a.wav", mono.data(), mono.size(), true, out, rate));
    EXPECT_EQ(rate, 44100);
    EXPECT_NEAR(static_cast<double>(out.size()), 400.0, 4.0);

    // 30 bytes end inside the format chunk, before any sample data.
    std::vector<uint8_t> truncated(mono.begin(), mono.begin() + 30);
    EXPECT_FALSE(decodeFile("a.wav", truncated.data(), truncated.size(), false, out, rate));
    std::vector<uint8_t> badMagic = mono;
    badMagic[0] = 'X';
    EXPECT_FALSE(decodeFile("a.wav", badMagic.data(), badMagic.size(), false, out, rate));
    // The extension chooses the decoder, not the content: these bytes decode as a WAV but are
    // refused under an Ogg name.
    EXPECT_FALSE(decodeFile("a.ogg", mono.data(), mono.size(), false, out, rate));
    std::vector<uint8_t> noise(3000, 0x21);
    EXPECT_FALSE(decodeFile("a.mp3", noise.data(), noise.size(), false, out, rate));
    EXPECT_FALSE(decodeFile("a.wav", nullptr, 0, false, out, rate));

    TestSupport::TempDir dir;
    const std::vector<uint8_t> ogg =
        AudioFixtures::ogg(dir, AudioFixtures::wav(11025, 22050, 1), "v");
    ASSERT_FALSE(ogg.empty()) << "oggenc could not encode";
    ASSERT_TRUE(decodeFile("v.ogg", ogg.data(), ogg.size(), false, out, rate));
    EXPECT_EQ(rate, 22050);
    EXPECT_NEAR(static_cast<double>(out.size() / 2), 11025.0, 64.0);
    // 40 bytes do not even cover the first Ogg page, so the decoder never gets a full set of
    // headers.
    std::vector<uint8_t> cut(ogg.begin(), ogg.begin() + 40);  // the headers broken off
    EXPECT_FALSE(decodeFile("v.ogg", cut.data(), cut.size(), false, out, rate));

    const std::vector<uint8_t> mp3 =
        AudioFixtures::mp3(dir, AudioFixtures::wav(11025, 22050, 1), "s");
    ASSERT_FALSE(mp3.empty());
    ASSERT_TRUE(decodeFile("s.mp3", mp3.data(), mp3.size(), false, out, rate));
    EXPECT_EQ(rate, 22050);
    // The allowance is about two MP3 frames of 576 samples, for the padding at the ends.
    EXPECT_NEAR(static_cast<double>(out.size() / 2), 11025.0, 1200.0);
}

// Where the Vorbis header packet of this type (3 comments, 5 set-up)
// starts in an Ogg file; its size when there is none.
size_t vorbisHeaderAt(const std::vector<uint8_t>& ogg, uint8_t type) {
    // A Vorbis header packet starts with its type byte and then the word vorbis, so searching for
    // both together skips the other headers.
    const uint8_t tag[] = {type, 'v', 'o', 'r', 'b', 'i', 's'};
    // When nothing matches, search returns end() and the difference is the file size; callers test
    // for that before using the result.
    return size_t(std::search(ogg.begin(), ogg.end(), std::begin(tag), std::end(tag)) -
                  ogg.begin());
}

// The comment header's counts and lengths reach stb_vorbis's allocations;
// forged ones are refused before it sees them, and the file around them is
// otherwise a good one.
TEST(DecodeFile, AnOggWithAForgedCommentHeaderIsRefused) {
    TestSupport::TempDir dir;
    const std::vector<uint8_t> ogg =
        AudioFixtures::ogg(dir, AudioFixtures::wav(2205, 22050, 1), "c");
    ASSERT_FALSE(ogg.empty()) << "oggenc could not encode";
    const size_t header = vorbisHeaderAt(ogg, 3);
    ASSERT_LT(header, ogg.size());
    // Reads a little-endian 32-bit value, the byte order of the Vorbis comment header. It checks
    // no bounds, so at + 3 must lie inside the vector.
    auto u32 = [](const std::vector<uint8_t>& b, size_t at) {
        return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
               uint32_t(b[at + 3]) << 24;
    };
    // The vendor length follows the 7 bytes of type and word. The comment count comes after that
    // 4-byte length and the vendor text itself.
    const size_t vendorAt = header + 7;
    const size_t countAt = vendorAt + 4 + u32(ogg, vendorAt);
    // The last forged case depends on this: with no comments in the file, a claimed count of 1 has
    // nothing behind it to read.
    ASSERT_EQ(u32(ogg, countAt), 0u);  // the fixture's encoder writes no comments
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    };
    // Each row overwrites one 32-bit field. For the overflow row, 0x20000001 pointers of 8 bytes
    // are 0x100000008 bytes, which cut to 32 bits is just 8.
    const Case cases[] = {
        {"comment count -1", countAt, 0xFFFFFFFFu},
        {"comment count whose pointer list overflows an int", countAt, 0x20000001u},
        {"comment count past the header", countAt, 1000},
        {"vendor length past the header", vendorAt, 0x7FFFFFF0u},
        {"one comment claimed where only the framing bit is left", countAt, 1},
    };
    std::vector<float> out;
    int rate = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy per row, so exactly one field is wrong at a time.
        std::vector<uint8_t> forged = ogg;
        for (int k = 0; k < 4; ++k) forged[c.at + k] = uint8_t(c.value >> (8 * k));
        EXPECT_FALSE(decodeFile("c.ogg", forged.data(), forged.size(), false, out, rate));
    }
    // The untouched file decodes, which ties the refusals above to the changed field and not to
    // the fixture.
    EXPECT_TRUE(decodeFile("c.ogg", ogg.data(), ogg.size(), false, out, rate));
}

// A set-up header that fails part way, here a sparse codebook claiming 16
// million entries whose first length is the invalid 32, is refused; under
// the sanitizers the test binary's exit shows that nothing it had made
// (16 MB for the lengths) is left behind.
TEST(DecodeFile, AnOggWhoseCodebookFailsPartWayIsRefusedWholly) {
    TestSupport::TempDir dir;
    const std::vector<uint8_t> ogg =
        AudioFixtures::ogg(dir, AudioFixtures::wav(2205, 22050, 1), "b");
    ASSERT_FALSE(ogg.empty()) << "oggenc could not encode";
    const size_t header = vorbisHeaderAt(ogg, 5);
    ASSERT_LT(header, ogg.size());
    // 7 bytes of type and word plus 1 byte for the count. The codebook then has a 3-byte sync
    // pattern, 2 bytes of dimensions, 3 bytes of entries and, from offset 8, its flag bits.
    const size_t book = header + 8;  // after the codebook count
    // Confirms the offset before bytes are overwritten relative to it; at a wrong place the file
    // would be refused for some other reason.
    ASSERT_EQ(std::string(ogg.begin() + long(book), ogg.begin() + long(book) + 3), "BCV");
    std::vector<uint8_t> forged = ogg;
    forged[book + 5] = forged[book + 6] = forged[book + 7] = 0xFF;  // entries
    // Read from the lowest bit: not ordered, sparse, the first entry present,
    // its length 31 + 1.
    forged[book + 8] = 0xFE;
    std::vector<float> out;
    int rate = 0;
    EXPECT_FALSE(decodeFile("b.ogg", forged.data(), forged.size(), false, out, rate));
    // A refused file must hand back no samples, not a partial result.
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(decodeFile("b.ogg", ogg.data(), ogg.size(), false, out, rate));
}

}  // namespace

// Sound effects: the file look-up order over a temporary install folder,
// the volume tables, PanAt and VolumeAtY, and the wrappers without a device.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <string>
#include <vector>

#include "game/game.h"
#include "audio/mixer.h"
#include "audio/sample_files.h"
#include "audio/sfx.h"
#include "audio/voices.h"
#include "resources/settings.h"
#include "audio_fixtures.h"
#include "audio/hooks.h"

namespace {

using AudioFixtures::wav;

// The edition look-ups answer from these, and remember what was asked.
std::string gFanFolder;
// Paths are recorded before the look-up, so misses count too.
std::vector<std::string> gFanAsked;
std::string gHdFile;

// Takes a path such as samples/bell3.wav, drops the part up to the first slash and finds the rest
// in the fan folder in any letter case, giving the path as it is on disk or "" for none. Without a
// slash, npos + 1 is 0 and the whole string is the name. The folder is listed anew on each call
// because the tests swap it.
std::string fakeModFile(const std::string& relative) {
    gFanAsked.push_back(relative);
    if (gFanFolder.empty()) return "";
    const SampleFiles::Listing listing = SampleFiles::list(gFanFolder + "/samples");
    const std::string found = SampleFiles::find(listing, relative.substr(relative.find('/') + 1));
    return found.empty() ? "" : gFanFolder + "/samples/" + found;
}
std::string noFileForInstall(const std::string&) { return ""; }
std::string noHdForInstall(const std::string&, const std::string&) { return ""; }
std::string fakeHdFile(const std::string& folder, const std::string& name) {
    return folder == "samples" && name == "bell3" ? gHdFile : "";
}

// Lengths tell which file was loaded: every candidate has its own.
std::vector<uint8_t> lasting(int ms) { return wav(44100 * ms / 1000, 44100, 1); }

// A temporary install with a base and a fan folder; a pair holds a path relative to it and the
// file's bytes. The files belong to dir, so the object must live until the samples are loaded.
struct Install {
    TestSupport::TempDir dir;
    explicit Install(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files) {
        SDL_CreateDirectory(dir.file("data/samples").c_str());
        SDL_CreateDirectory(dir.file("fan/samples").c_str());
        for (const auto& [name, bytes] : files) TestSupport::writeFile(dir.file(name), bytes);
    }
};

// The hooks and the strings behind them are global, so SetUp resets them before a test. TearDown
// frees the samples but leaves the hooks set, so a test outside this fixture must set its own
// before it loads.
class SoundEffects : public ::testing::Test {
protected:
    void SetUp() override {
        AudioHooks::modFile = fakeModFile;
        AudioHooks::hdSoundFile = fakeHdFile;
        gFanFolder.clear();
        gFanAsked.clear();
        gHdFile.clear();
    }
    void TearDown() override { ReleaseSoundSamples(); }
    // Loads everything from the folder and gives bell3's length in ms.
    int bell3From(const Install& install, bool fan) {
        // The install folder and the fan folder must be in place before LoadSoundSamples looks for
        // files. The -1 keeps "not loaded" apart from a sample of length 0.
        Game::installDir = install.dir.path();
        gFanFolder = fan ? install.dir.file("fan") : "";
        LoadSoundSamples();
        return Sfx::bell3 < 0 ? -1 : Audio::sampleLengthMs(Sfx::bell3);
    }
};

TEST_F(SoundEffects, LookUpOrder) {
    TestSupport::TempDir dir;
    const std::vector<uint8_t> mp3 = AudioFixtures::mp3(dir, lasting(300), "short");
    const std::vector<uint8_t> mp3Long = AudioFixtures::mp3(dir, lasting(700), "long");
    ASSERT_FALSE(mp3.empty() || mp3Long.empty()) << "lame could not encode";
    // An encoder can pad an .mp3, so the expected lengths are measured through the mixer instead
    // of taken as 300 and 700. The lower bounds below keep them clear of the .wav rows, which last
    // 100 to 160 ms.
    auto lengthOf = [&](const std::vector<uint8_t>& bytes) {
        TestSupport::writeFile(dir.file("probe.mp3"), bytes);
        return Audio::sampleLengthMs(Audio::loadSample(dir.file("probe.mp3"), 1));
    };
    const int mp3Ms = lengthOf(mp3), mp3LongMs = lengthOf(mp3Long);
    ASSERT_GT(mp3Ms, 250);
    ASSERT_GT(mp3LongMs, 650);
    const std::vector<uint8_t> junk(600, 0x42);
    struct Row {
        const char* name;
        std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
        bool fan;
        bool hd;
        int expectedMs;
    };
    // Together the rows give the order: the HD file, then .wav, then .mp3, and within one
    // extension the fan file before the base file. A file that does not decode counts as absent.
    // In the last row bell.wav must not be taken for bell3.
    const Row rows[] = {
        {".wav before .mp3 in the base folder",
         {{"data/samples/bell3.wav", lasting(100)}, {"data/samples/bell3.mp3", mp3}},
         false,
         false,
         100},
        {"any letter case of name and extension",
         {{"data/samples/BeLL3.WAV", lasting(120)}},
         false,
         false,
         120},
        {"an undecodable .wav falls through to .mp3",
         {{"data/samples/bell3.wav", junk}, {"data/samples/Bell3.Mp3", mp3}},
         false,
         false,
         mp3Ms},
        {"the fan edition's .mp3 (any case) replaces the base .mp3",
         {{"data/samples/bell3.mp3", mp3}, {"fan/samples/BELL3.mp3", mp3Long}},
         true,
         false,
         mp3LongMs},
        {"the fan edition's file goes before the base file of one extension",
         {{"data/samples/bell3.wav", lasting(100)}, {"fan/samples/bell3.WAV", lasting(140)}},
         true,
         false,
         140},
        {"the HD file goes before everything",
         {{"data/samples/bell3.wav", lasting(100)},
          {"fan/samples/bell3.wav", lasting(140)},
          {"hd.wav", lasting(160)}},
         true,
         true,
         160},
        {"nothing found", {{"data/samples/bell.wav", lasting(100)}}, false, false, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Install install(row.files);
        // Set before bell3From, because the load reads it through fakeHdFile.
        gHdFile = row.hd ? install.dir.file("hd.wav") : "";
        EXPECT_EQ(bell3From(install, row.fan), row.expectedMs);
        ReleaseSoundSamples();
    }
}

TEST_F(SoundEffects, ExtensionsAreTriedBeforeTheEditions) {
    // A base bell3.mp3 wins over a fan bell3.ogg: the fan edition is never
    // asked for the .ogg once the base .mp3 loaded.
    TestSupport::TempDir dir;
    Install install({{"data/samples/bell3.mp3", AudioFixtures::mp3(dir, lasting(300), "b")},
                     {"fan/samples/bell3.ogg", std::vector<uint8_t>(100, 1)}});
    ASSERT_GT(bell3From(install, true), 250);
    std::vector<std::string> asked;
    // The load asks for other effects too, so the record is cut down to bell3.
    for (const std::string& a : gFanAsked)
        if (a.find("bell3") != std::string::npos) asked.push_back(a);
    // The fan edition has neither a .wav nor an .mp3, so both are asked for and missed; then the
    // base .mp3 loads and the search ends. A request for the .ogg would show as a third entry.
    EXPECT_EQ(asked, (std::vector<std::string>{"samples/bell3.wav", "samples/bell3.mp3"}));
}

TEST_F(SoundEffects, AllEffectsInOrderAndWeaponSounds) {
    TestSupport::TempDir dir;
    SDL_CreateDirectory(dir.file("data/samples").c_str());
    // Every effect present: ids follow the load order, weapons take theirs.
    const char* const names[] = {"alienshoot1",  "alienshoot2",    "alienshoot3",  "alienshoot4",
                                 "alienshoot9",  "alienshoot12_2", "alienshoot15", "alienshoot16",
                                 "alienshoot17", "laser2",         "singleshot",   "tast",
                                 "falling"};
    for (const char* n : names)
        TestSupport::writeFile(dir.file(std::string("data/samples/") + n + ".wav"), lasting(10));
    Game::installDir = dir.path();
    LoadSoundSamples();
    EXPECT_GE(Sfx::alienShoot1, 0);
    EXPECT_EQ(Sfx::alienShoot2, Sfx::alienShoot1 + 1);
    EXPECT_GT(Sfx::singleShot, Sfx::falling);  // singleshot loads last
    EXPECT_EQ(Sfx::bell3, -1);
    const int weapons[10] = {Sfx::singleShot,     Sfx::alienShoot2, Sfx::alienShoot16,
                             Sfx::alienShoot12_2, Sfx::alienShoot3, Sfx::alienShoot9,
                             Sfx::alienShoot17,   Sfx::laser2,      Sfx::alienShoot15,
                             Sfx::alienShoot4};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Sfx::weapon[i], weapons[i]) << i;
        // Without this check, two effects that both failed to load would compare equal as -1.
        EXPECT_GE(Sfx::weapon[i], 0) << i;
    }
    // Released samples keep their ids but lose their data.
    const int tast = Sfx::tast;
    // The id is copied first, so the check does not depend on what the release leaves in
    // Sfx::tast.
    ReleaseSoundSamples();
    EXPECT_EQ(Audio::sampleLengthMs(tast), 0);
}

TEST(VolumeTables, TruncatedSinglePrecisionProducts) {
    struct Row {
        int volume, index, value;
    };
    // An entry is index * volume / 255, cut off and not rounded: 254 * 128 / 255 = 127.498 gives
    // 127, and 1 * 128 / 255 = 0.502 gives 0. 10 * 51 / 255 is exactly 2, so a product even
    // slightly too small would show as 1.
    const Row rows[] = {{255, 0, 0}, {255, 1, 1},    {255, 200, 200}, {255, 255, 255},
                        {0, 255, 0}, {0, 1, 0},      {128, 255, 128}, {128, 254, 127},
                        {128, 2, 1}, {128, 1, 0},    {128, 100, 50},  {51, 255, 51},
                        {51, 10, 2}, {200, 128, 100}};
    for (const Row& r : rows) {
        SetSoundVolume(r.volume);
        EXPECT_EQ(Sfx::volumeTable[r.index], r.value) << r.volume << " " << r.index;
        SetVoiceVolume(r.volume);
        EXPECT_EQ(Sfx::voiceVolumeTable[r.index], r.value) << r.volume << " " << r.index;
    }
}

TEST(ScreenPosition, PanAtAndVolumeAtY) {
    // x is held to 0..799 and the pan is (x - 400) / 400: 200 gives -0.5, while 799 and 5000 both
    // give 399 / 400 = 0.9975, so full right is not reached.
    const std::pair<int, float> pans[] = {{-50, -1.0f}, {0, -1.0f},     {200, -0.5f},   {400, 0.0f},
                                          {600, 0.5f},  {799, 0.9975f}, {5000, 0.9975f}};
    for (const auto& [x, pan] : pans) EXPECT_FLOAT_EQ(PanAt(x), pan) << x;
    // The volume rises from 100 at y = 0 to 255 at y = 500, which is 0.31 per step of y, cut off:
    // 10 gives 103.1, so 103, and 250 gives 177.5, so 177. Outside that range the end values hold.
    const std::pair<int, int> volumes[] = {{-20, 100}, {0, 100},   {1, 100},   {10, 103},
                                           {250, 177}, {499, 254}, {500, 255}, {600, 255}};
    for (const auto& [y, v] : volumes) EXPECT_EQ(VolumeAtY(y), v) << y;
}

TEST(Wrappers, WithoutADeviceNothingPlays) {
    ASSERT_FALSE(Audio::hasDevice());
    Game::now = 5000;
    PlayMenuClick();
    // The click also sets demoAt to 60000 past Game::now, 5000 + 60000, whether or not a sound
    // came out.
    EXPECT_EQ(Game::demoAt, 65000);
    EXPECT_EQ(PlaySampleEx(-1, -1, 255, 0.0f), -1);
    EXPECT_EQ(PlayLoopEx(77, -1, -1, 255, 0.0f), 0);
    EXPECT_EQ(StopLoop(77), 0);
    Sfx::shieldChannel = 65;
    Sfx::enemyLoops[3][149] = 66;
    StopGameLoops();
    // The channels are filled in by hand because no loop can start here. They must go back to 0
    // even without a device, so that no old channel number stays behind.
    EXPECT_EQ(Sfx::shieldChannel, 0);
    EXPECT_EQ(Sfx::enemyLoops[3][149], 0);
}

}  // namespace

namespace {

// The development install folder holds every effect and both voice packs.
TEST(GeneratedInstall, EveryEffectAndVoiceLoads) {
    // Replaces the hooks that the fixture's tests may have left set; with no fan or HD file on
    // offer, the effects have to come from the install folder itself.
    AudioHooks::modFile = noFileForInstall;
    AudioHooks::hdSoundFile = noHdForInstall;
    Game::installDir = KORVANTH_GAMEDATA;
    LoadSoundSamples();
    // Ids are handed out one by one to what loads: the first and the last
    // effect 102 apart means all 103 loaded.
    ASSERT_GE(Sfx::alienShoot1, 0);
    for (int w : Sfx::weapon) EXPECT_GE(w, 0);
    EXPECT_EQ(Sfx::singleShot - Sfx::alienShoot1, Sfx::kEffectCount - 1);  // all 103, in order
    ReleaseSoundSamples();
    for (int pack : {1, 2}) {
        SCOPED_TRACE(pack);
        EXPECT_TRUE(Voices::packExists(pack));
        *Settings::intAt(Settings::voicePack) = pack;
        // The pack is chosen through the setting, so that is written before the load; a voice that
        // is missing shows as an id below 0.
        Voices::load();
        for (const char* name : Voices::kNames) EXPECT_GE(Voices::sample(name), 0) << name;
        EXPECT_LT(Audio::sampleLengthMs(Voices::sample("goodbye")), 1500);  // it delays quitting
    }
}

}  // namespace

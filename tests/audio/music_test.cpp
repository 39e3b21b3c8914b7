// Music choice against a recording stand-in for the mixer: the user
// playlist, the player song list and the game's own music.
#include <gtest/gtest.h>

#include <algorithm>

#include <SDL3/SDL.h>

#include "audio/music.h"
#include "audio/music_sandbox.h"
#include "support/log_capture.h"
#include "resources/random.h"

using namespace MusicSandbox;
using TestSupport::writeText;

// Mode 0 starts the module and mode 1 the stream. The files have mixed letter case on purpose: the
// start must carry the name as it is on disk, because a case-sensitive file system would not open
// title.mus when the file is Title.MUS.
TEST(MusicSelection, OwnMusicByModeWithNamesAsFoundOnDisk) {
    Sandbox box;
    std::string music = box.install.path() + "/data/music/";
    SDL_CreateDirectory(music.c_str());
    writeText(music + "Title.MUS", "m");
    writeText(music + "korvanth.MP3", "m");
    struct Case {
        int mode;
        const char* situation;
        std::string expected;
    };
    const Case cases[] = {
        {0, "title", "module " + music + "Title.MUS"},
        {1, "korvanth", "stream " + music + "korvanth.MP3"},
        {1, "title", "stream " + music + "title.mp3"},  // no such file: the name itself
        {2, "boss", "module " + music + "boss.mus"},    // playlist mode without a playlist
        {7, "title", "module " + music + "Title.MUS"},  // out of range from the file: modules
    };
    for (const Case& c : cases) {
        calls.clear();
        Settings::byteAt(Settings::musicMode)[0] = uint8_t(c.mode);
        play(0, c.situation);
        EXPECT_EQ(startsOnly(), Starts{c.expected}) << c.mode << " " << c.situation;
        EXPECT_EQ(Music::currentSong, c.situation);
    }
}

// The G songs are b (0) and c (1). The index steps before it picks: from 0 to 1 gives c, then it
// wraps to 0 for b, then 1 gives c again.
TEST(MusicSelection, PlayerListSequence) {
    Sandbox box;
    box.writeData("korvanth.wpl", "Ta.ogg\r\nGb.mp3\r\nGc.mp3\r\n");
    Music::LoadPlayerList();
    play(1, "korvanth");
    play(1, "korvanth");
    play(1, "korvanth");
    EXPECT_EQ(startsOnly(), (Starts{"file c.mp3", "file b.mp3", "file c.mp3"}));

    // A title request in between plays the T song and still moves the index.
    Music::resetState();
    Music::LoadPlayerList();
    calls.clear();
    play(1, "korvanth");
    play(0, "title");
    play(1, "korvanth");
    // The title request moves the index from 1 to 0 although it plays no G song, so the next game
    // request lands on 1, c again. Without that move b would come here.
    EXPECT_EQ(startsOnly(), (Starts{"file c.mp3", "file a.ogg", "file c.mp3"}));
}

TEST(MusicSelection, PlayerListRandomPicks) {
    Sandbox box;
    std::string text;
    for (int i = 0; i < 5; ++i) text += "G" + std::to_string(i) + ".mp3\n";
    box.writeData("korvanth.wpl", text);
    Music::LoadPlayerList();
    Settings::byteAt(Settings::songRandom)[0] = 1;
    RandomSeed(1234);
    // The expected names are drawn first and the generator is then put back, so the player sees
    // the same numbers. This holds only while a pick costs exactly one RandomInt(0, 5) and nothing
    // else in the music code draws.
    uint32_t state[5];
    RandomGetState(state);
    Starts expected;
    for (int i = 0; i < 8; ++i)
        expected.push_back("file " + std::to_string(RandomInt(0, 5)) + ".mp3");
    RandomSetState(state);
    for (int i = 0; i < 8; ++i) play(1, "korvanth");
    EXPECT_EQ(startsOnly(), expected);
}

// Two outcomes are kept apart: a kind with no song in the list falls back to the game's own
// module, while a listed song that fails to start ends in silence. The list has only B (kind 3)
// and S (kind 9), so kinds 1, 4 and 42 fall back.
TEST(MusicSelection, PlayerListFallsBackAndFails) {
    Sandbox box;
    std::string music = box.install.path() + "/data/music/";
    box.writeData("korvanth.wpl", "Bboss.mp3\rSbad.mp3\r");
    Music::LoadPlayerList();
    play(1, "korvanth");  // no G lines: the game's own music
    play(4, "memory");    // no N song
    play(3, "boss");
    failing = {"bad.mp3"};
    play(9, "shop");       // fails: silence, not the own music
    play(42, "nonsense");  // no such kind
    EXPECT_EQ(startsOnly(),
              (Starts{"module " + music + "korvanth.mus", "module " + music + "memory.mus",
                      "file boss.mp3", "file bad.mp3", "module " + music + "nonsense.mus"}));
    auto bad = std::find(calls.begin(), calls.end(), "file bad.mp3");
    ASSERT_NE(bad, calls.end());
    EXPECT_EQ(*(bad + 1), "stop") << "a failed list song stops the music";
}

TEST(MusicSelection, UserPlaylist) {
    Sandbox box;
    box.writeData("playlist.m3u", "#EXTM3U\r\n#EXTINF:1,X\r\nsub/a.mp3\r\n/abs/b.ogg\r\n");
    Music::LoadPlaylist();
    EXPECT_TRUE(Music::HasPlaylist());
    // The header is not counted but the #EXTINF line is: the count is of candidate lines, 3 here
    // for 2 songs.
    EXPECT_EQ(Music::playlistCount(), 3);
    Settings::byteAt(Settings::musicMode)[0] = 2;
    EXPECT_TRUE(Music::UserPlaylistPlaying());
    RandomSeed(99);
    for (int i = 0; i < 20; ++i) play(1, "korvanth");
    Starts got = startsOnly();
    // Twenty requests give exactly twenty starts, so a request that draws the #EXTINF line has to
    // go on to a song without starting anything for it.
    ASSERT_EQ(got.size(), 20u);
    int a = 0, b = 0;
    for (const std::string& s : got) {
        if (s == "file " + box.dataDir() + "sub/a.mp3")
            ++a;
        else if (s == "file /abs/b.ogg")
            ++b;
        else
            ADD_FAILURE() << s;
    }
    EXPECT_GT(a, 0);
    EXPECT_GT(b, 0);

    // The hall-of-fame song leaves the playlist alone.
    calls.clear();
    PlayMusicHiscore();
    EXPECT_TRUE(calls.empty());
}

TEST(MusicSelection, PlaylistWithoutPlayableSongsIsSilent) {
    Sandbox box;
    Settings::byteAt(Settings::musicMode)[0] = 2;
    struct Case {
        const char* name;
        std::string text;
        size_t starts;
    };
    // Comments, a .wav line and a line of 1020 + 4 = 1024 characters are not even tried. The one
    // song that fails is tried ten times; that limit ends the search when nothing in the list will
    // start.
    const Case cases[] = {
        {"only comments", "#EXTM3U\n#a\n#b\nnot-a-song.wav\n", 0},
        {"every song fails", "#EXTM3U\nx.mp3\n", 10},
        {"a line of 1024 characters", "#EXTM3U\n" + std::string(1020, 'x') + ".mp3\n", 0},
        {"no line at all", "#EXTM3U", 0},
    };
    for (const Case& c : cases) {
        box.writeData("playlist.m3u", c.text);
        Music::LoadPlaylist();
        calls.clear();
        failing = {box.dataDir() + "x.mp3"};
        play(1, "korvanth");
        EXPECT_EQ(startsOnly().size(), c.starts) << c.name;
        ASSERT_FALSE(calls.empty()) << c.name;
        // The old music is stopped before the first song is tried, so silence follows even when no
        // start is made.
        EXPECT_EQ(calls[0], "stop") << c.name;
    }
}

// Without a header the first line is a song, and the end of the text has to end it just as a line
// feed would.
TEST(MusicSelection, PlaylistSongOnTheOnlyLinePlays) {
    Sandbox box;
    Settings::byteAt(Settings::musicMode)[0] = 2;
    box.writeData("playlist.m3u", "/m/only.mp3");  // a plain list, no header, no line feed
    Music::LoadPlaylist();
    play(0, "title");
    EXPECT_EQ(startsOnly(), Starts{"file /m/only.mp3"});
}

TEST(MusicSelection, TimingVolumeAndPause) {
    Sandbox box;
    Settings::setInt(Settings::musicVolume, 102);
    lengthMs = 60000;
    Game::now = 5000;
    play(0, "title");
    EXPECT_EQ(Music::songLengthMs(), 60000);
    EXPECT_EQ(Music::songEndsAt(), 65000u);
    // 102 of 255 is a gain of 0.4, recorded as 400; the paused volume below is 5% of that, 0.02,
    // recorded as 20.
    EXPECT_EQ(calls.back(), "volume 400");

    Game::phase = Game::Phase::Paused;
    play(0, "title");
    EXPECT_EQ(calls.back(), "volume 20") << "5% while paused";

    Game::phase = Game::Phase::Title;
    calls.clear();
    // The song ends at 5000 + 60000 = 65000, and the comparison is strict: at 65000 nothing
    // happens, at 65001 the song starts again with a new end of 65001 + 60000 = 125001.
    Game::now = 65000;
    Music::CheckSongEnd();
    EXPECT_TRUE(calls.empty()) << "not yet past the end";
    Game::now = 65001;
    Music::CheckSongEnd();
    EXPECT_EQ(startsOnly().size(), 1u) << "started over";
    EXPECT_EQ(Music::songEndsAt(), 125001u);

    lengthMs = 0;  // a song without a known length never moves on
    play(0, "title");
    // An end of 0 means that no end is known, so CheckSongEnd must not compare it with the clock,
    // or the song would restart at once.
    EXPECT_EQ(Music::songEndsAt(), 0u);
    calls.clear();
    Game::now = 999999;
    Music::CheckSongEnd();
    EXPECT_TRUE(calls.empty());

    ApplyMusicVolume();
    EXPECT_EQ(calls.back(), "volume 400");
}

// The index picks g2 and its place is saved; shop plays without touching either, and the return
// picks g2 again and seeks. That seek uses the position up, so the next request steps on to g1
// with songPosition at 0.
TEST(MusicSelection, GameMusicPositionSurvivesOtherSituations) {
    Sandbox box;
    box.writeData("korvanth.wpl", "Gg1.mp3\nGg2.mp3\nSshop.mp3\n");
    Music::LoadPlayerList();
    lengthMs = 90000;
    play(1, "korvanth");  // g2
    position = 123456;
    SaveSongPosition();
    EXPECT_EQ(Music::songPosition, 123456);
    play(9, "shop");      // no seek outside the game music
    play(1, "korvanth");  // the same pick, at the saved place
    play(1, "korvanth");  // the next pick, from its start
    EXPECT_EQ(startsOnly(), (Starts{"file g2.mp3", "file shop.mp3", "file g2.mp3", "file g1.mp3"}));
    int seeks = 0;
    for (const std::string& c : calls) seeks += c == "seek 123456";
    EXPECT_EQ(seeks, 1);
    EXPECT_EQ(Music::songPosition, 0);
    EXPECT_EQ(Music::songEndsAt(), uint32_t(Game::now) + 90000u);

    // Only the game music saves, and only a real position.
    Music::musicKind = 9;
    // position still reads 123456 here, so the kind alone keeps it from being saved.
    SaveSongPosition();
    EXPECT_EQ(Music::songPosition, 0);
    Music::musicKind = 1;
    position = -1;
    SaveSongPosition();
    EXPECT_EQ(Music::songPosition, 0);
}

// PlayMusicHiscore switches to kind 8 but leaves hiscoreSong unset. EndHiscoreSong acts only when
// that flag is set: it clears it and starts the title, unless the kind is already 0.
TEST(MusicSelection, HallOfFameSongAndItsReturn) {
    Sandbox box;
    box.writeData("korvanth.wpl", "Hfame.mp3\r\nTtitle.mp3\r\n");
    Music::LoadPlayerList();
    Music::musicKind = 1;
    PlayMusicHiscore();
    EXPECT_EQ(Music::musicKind, 8);
    EXPECT_EQ(Music::currentSong, "hiscore");
    EndHiscoreSong();  // not set: nothing
    Music::hiscoreSong = true;
    EndHiscoreSong();
    EXPECT_FALSE(Music::hiscoreSong);
    EXPECT_EQ(Music::musicKind, 0);
    Music::hiscoreSong = true;
    EndHiscoreSong();  // already the title: no restart
    EXPECT_EQ(startsOnly(), (Starts{"file fame.mp3", "file title.mp3"}));
}

// The profile's own list is used with a valid slot in Single or TimeTrial mode; Together, a
// running demo or a bad slot number leads to the shared korvanth.wpl. The slot is padded to three
// digits, so 3 gives profile003.
TEST(MusicLists, WhereThePlayerListLives) {
    Sandbox box;
    std::string data = box.dataDir();
    EXPECT_EQ(Music::PlayerListPath(), data + "korvanth.wpl");
    ProfileSlot::current = 3;
    EXPECT_EQ(Music::PlayerListPath(), data + "profiles/profile003.wpl");
    Game::mode = Game::Mode::TimeTrial;
    EXPECT_EQ(Music::PlayerListPath(), data + "profiles/profile003.wpl");
    Game::mode = Game::Mode::Together;
    EXPECT_EQ(Music::PlayerListPath(), data + "korvanth.wpl");
    Game::mode = Game::Mode::Single;
    Game::showDemo = true;
    EXPECT_EQ(Music::PlayerListPath(), data + "korvanth.wpl");
    Game::showDemo = false;
    ProfileSlot::current = 42;  // not a slot
    EXPECT_EQ(Music::PlayerListPath(), data + "korvanth.wpl");
    ProfileSlot::current = -1;

    // An older game's list is used while the data folder has none.
    std::vector<std::string> old = Settings::originalDataDirs();
    ASSERT_FALSE(old.empty());
    SDL_CreateDirectory(old.back().c_str());
    writeText(old.back() + "korvanth.wpl", "Tx.mp3\r\n");
    EXPECT_EQ(Music::PlayerListPath(), old.back() + "korvanth.wpl");
    writeText(data + "korvanth.wpl", "Ty.mp3\r\n");
    EXPECT_EQ(Music::PlayerListPath(), data + "korvanth.wpl");

    // An empty list file is no list.
    writeText(data + "korvanth.wpl", "");
    // The older list with x.mp3 still exists, yet the empty file does not send the player back to
    // it: the title comes from the module.
    Music::LoadPlayerList();
    play(0, "title");
    EXPECT_EQ(startsOnly(), Starts{"module " + box.install.path() + "/data/music/title.mus"});
    EXPECT_TRUE(TestSupport::fileExists(data + "profiles"));
}

namespace {

using TestSupport::LogCapture;

}  // namespace

TEST(MusicSelection, LogLinesOfTheThreeBranches) {
    Sandbox box;
    // Capture starts after the sandbox is set up, and the log is compared whole, so an extra log
    // line from one of these calls breaks the test.
    LogCapture log;
    play(0, "title");  // no list: the situation is named
    box.writeData("korvanth.wpl", "Ta.ogg\r\n");
    Music::LoadPlayerList();
    play(0, "title");  // the list: the song is named
    box.writeData("playlist.m3u", "#EXTM3U\nsub/b.mp3\n");
    Music::LoadPlaylist();
    Settings::byteAt(Settings::musicMode)[0] = 2;
    play(0, "title");  // the playlist: the line as written
    const std::vector<std::string> expected = {
        "OPENING SONG title",
        "OPENING SONG a.ogg",
        "playlist " + box.dataDir() + "playlist.m3u: 1 songs",
        "Trying to open mp3:sub/b.mp3",
    };
    EXPECT_EQ(log.lines, expected);
}

// The readers and writers of the player song list (.wpl) and playlist.m3u.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/playlist.h"

using namespace Playlist;

TEST(PlayerListReader, Table) {
    struct Case {
        const char* name;
        std::string text;
        bool skipBare;
        std::string title, boss, end;  // T, B and E slots
        std::vector<std::string> game;
    };
    // In "Ta\r\r\nBb" the first \r ends Ta and the \r\n ends an empty line. A letter counts only
    // in upper case at the very start, so "tx" and " Tz" are dropped. A bare T replaces the
    // earlier song with an empty name and a bare G adds an empty game song, unless skipBare is
    // set.
    const Case cases[] = {
        {"crlf", "Ta.ogg\r\nGb.mp3\r\nGc.mp3\r\n", false, "a.ogg", "", "", {"b.mp3", "c.mp3"}},
        {"lf", "Ta.ogg\nGb.mp3\nEe.mp3", false, "a.ogg", "", "e.mp3", {"b.mp3"}},
        {"lone cr", "Ta.ogg\rGb.mp3\rGc.mp3\r", false, "a.ogg", "", "", {"b.mp3", "c.mp3"}},
        {"cr cr lf is a line and an empty one", "Ta\r\r\nBb\r\n", false, "a", "b", "", {}},
        {"later letter wins", "Tfirst\r\nTsecond\r\n", false, "second", "", "", {}},
        {"lower case and other letters ignored",
         "tx\r\nXy\r\n Tz\r\n\r\nB/b.mp3\r\n",
         false,
         "",
         "/b.mp3",
         "",
         {}},
        {"path kept as written",
         "Tc:\\music\\my song (1).mp3 \r\n",
         false,
         "c:\\music\\my song (1).mp3 ",
         "",
         "",
         {}},
        {"bare letter read as an empty song", "Ta\r\nT\r\nG\r\n", false, "", "", "", {""}},
        {"bare letter skipped by the jukebox", "Ta\r\nT\r\nG\r\n", true, "a", "", "", {}},
        {"empty", "", false, "", "", "", {}},
    };
    for (const Case& c : cases) {
        PlayerList list = readPlayerList(c.text, c.skipBare);
        // Slots 0, 3 and 10 belong to T, B and E; G lines go to gameSongs instead.
        EXPECT_EQ(list.songs[0], c.title) << c.name;
        EXPECT_EQ(list.songs[3], c.boss) << c.name;
        EXPECT_EQ(list.songs[10], c.end) << c.name;
        EXPECT_EQ(list.gameSongs, c.game) << c.name;
    }
}

// The first 256 of the 300 G lines are kept, song0 to song255. Reading goes on past the limit, so
// the T line at the end still counts.
TEST(PlayerListReader, KeepsAtMost256GameSongs) {
    std::string text;
    for (int i = 0; i < 300; ++i) text += "Gsong" + std::to_string(i) + ".mp3\r\n";
    text += "Tlast.ogg\r\n";
    PlayerList list = readPlayerList(text, false);
    ASSERT_EQ(list.gameSongs.size(), 256u);
    EXPECT_EQ(list.gameSongs[255], "song255.mp3");
    EXPECT_EQ(list.songs[0], "last.ogg");
}

TEST(PlayerListWriter, KindOrderAndCrLf) {
    PlayerList list;
    list.songs[10] = "/m/end.mp3";
    list.songs[0] = "/m/title.ogg";
    list.songs[4] = "c:\\m\\memory.mp3";
    list.songs[1] = "ignored: G has its own list";
    list.gameSongs = {"/m/g1.mp3", "/m/g2.mp3"};
    // Lines come out in slot order, with the G songs in the place of slot 1, whose own text is
    // dropped. Empty slots write nothing, so reading back with skipBare set loses no entry.
    EXPECT_EQ(writePlayerList(list),
              "T/m/title.ogg\r\nG/m/g1.mp3\r\nG/m/g2.mp3\r\nNc:\\m\\memory.mp3\r\nE/m/end.mp3\r\n");
    EXPECT_EQ(writePlayerList(PlayerList{}), "");
    // What the writer writes, the reader reads back.
    PlayerList back = readPlayerList(writePlayerList(list), true);
    EXPECT_EQ(back.songs[4], "c:\\m\\memory.mp3");
    EXPECT_EQ(back.gameSongs, list.gameSongs);
}

// lineStarts holds offsets into the text, and lineAt cuts a line out there without its line end.
// Comment lines stay in as candidates; isSong is what rejects them. Unlike the .wpl reader, this
// one does not split at a lone \r, so that whole text counts as the header line.
TEST(M3uReader, CandidateLines) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"extended, lf", "#EXTM3U\n#EXTINF:1,A\na.mp3\nb.ogg\n", {"#EXTINF:1,A", "a.mp3", "b.ogg"}},
        {"extended, crlf", "#EXTM3U\r\na.mp3\r\nb.mp3\r\n", {"a.mp3", "b.mp3"}},
        {"last line without a line feed", "#EXTM3U\na.mp3\nb.mp3", {"a.mp3", "b.mp3"}},
        {"two lines, no final line feed", "#EXTM3U\nsong.mp3", {"song.mp3"}},
        {"a plain list: its first line is a song", "c:\\a.mp3\n", {"c:\\a.mp3"}},
        {"lone cr lines are one line", "#EXTM3U\ra.mp3\rb.mp3\r", {}},
        {"header only", "#EXTM3U", {}},
        {"header and line feed", "#EXTM3U\n", {}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        M3u m = readM3u(c.text);
        std::vector<std::string> lines;
        for (uint32_t s : m.lineStarts) lines.push_back(lineAt(m.text, s));
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

TEST(M3uReader, SizeLimits) {
    std::string big = "#EXTM3U\n" + std::string(2 * kMaxPlaylistBytes, 'x');
    EXPECT_EQ(readM3u(big).text.size(), kMaxPlaylistBytes);

    std::string many = "#EXTM3U\n";
    for (int i = 0; i < 20000; ++i) many += "s" + std::to_string(i) + ".mp3\n";
    M3u m = readM3u(many);
    ASSERT_EQ(m.lineStarts.size(), kMaxLineStarts);
    // The header takes no entry, so start number i is song i and a last song of s9999 means 10000
    // starts; the later lines are dropped.
    EXPECT_EQ(lineAt(m.text, m.lineStarts.back()), "s9999.mp3");

    // A song line cut by the byte limit still ends at the end of the text.
    std::string cut = "#EXTM3U\n" + std::string(kMaxPlaylistBytes - 12, 'x') + "\nlong.mp3.more";
    M3u c = readM3u(cut);
    EXPECT_EQ(lineAt(c.text, c.lineStarts.back()), "lon");
}

TEST(M3uLines, SongsAndPaths) {
    struct Case {
        const char* line;
        bool song, full;
        const char* path;  // in the folder "/pl/"
    };
    // The extension is matched in either case and anywhere in the line, so x.mp3.txt is a song,
    // while a leading # rules a line out even with .mp3 in it.
    const Case cases[] = {
        {"a.mp3", true, false, "/pl/a.mp3"},
        {"Music/B.OGG", true, false, "/pl/Music/B.OGG"},
        {"x.mp3.txt", true, false, "/pl/x.mp3.txt"},
        {"/abs/c.mp3", true, true, "/abs/c.mp3"},
        {"\\\\server\\d.mp3", true, true, "\\\\server\\d.mp3"},
        {"c:\\e.ogg", true, true, "c:\\e.ogg"},
        {"#EXTINF:12,title.mp3", false, false, "/pl/#EXTINF:12,title.mp3"},
        {"song.wav", false, false, "/pl/song.wav"},
        {"", false, false, "/pl/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isSong(c.line), c.song) << c.line;
        EXPECT_EQ(isFullPath(c.line), c.full) << c.line;
        // songPath does not ask isSong: it puts the folder in front of what is not a full path,
        // even an empty line. It adds no separator, which is why folderOf keeps the last one.
        EXPECT_EQ(songPath("/pl/", c.line), c.path) << c.line;
    }
    EXPECT_EQ(folderOf("/home/p/list.m3u"), "/home/p/");
    EXPECT_EQ(folderOf("c:\\lists\\x.m3u"), "c:\\lists\\");
    EXPECT_EQ(folderOf("x.m3u"), "");
}

TEST(M3uImport, Table) {
    struct Case {
        const char* name;
        std::string text;
        std::string copy;
    };
    // A text that ends in a line feed, or is empty, leaves an empty last line, which is copied
    // without the folder, and one more \r\n closes the copy. Hence two blank lines in the first
    // and third rows but one in the second, whose text has no final line feed.
    const Case cases[] = {
        {"header added, relative lines prefixed", "a.mp3\nsub/b.ogg\n",
         "#EXTM3U\r\n/pl/a.mp3\r\n/pl/sub/b.ogg\r\n\r\n\r\n"},
        {"header kept, crlf, comments and full paths as they are",
         "#EXTM3U\r\n#EXTINF:3,X\r\n/abs/x.mp3\r\nc:\\y.mp3\r\n\\z.mp3",
         "#EXTM3U\r\n#EXTINF:3,X\r\n/abs/x.mp3\r\nc:\\y.mp3\r\n\\z.mp3\r\n\r\n"},
        {"empty text", "", "#EXTM3U\r\n\r\n\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(importM3u(c.text, "/pl/"), c.copy) << c.name;
}

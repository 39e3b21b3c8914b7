// The jukebox page driven frame by frame with a fake keyboard and mouse, its
// file dialog answered by the test.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include <SDL3/SDL.h>

#include "frontend/jukebox.h"
#include "audio/music_sandbox.h"
#include "platform/legacy_key.h"

using namespace MusicSandbox;
using TestSupport::fileExists;
using TestSupport::writeText;

namespace {

// Keys held down at the moment. The page polls this set through kFakeInput on each update, so a
// key counts as pressed until the test erases it, and a press must last at least one frame to be
// seen.
std::set<int> gKeys;
bool gLeft = false;
float gWheel = 0;

// The functions the page polls in place of the real keyboard and mouse. They capture nothing and
// read the globals above, so a test changes its input simply by setting those between frames.
const Jukebox::Input kFakeInput = {
    [](int key) { return gKeys.count(key) > 0; },
    [] { return gLeft; },
    [] {
        // Reading the wheel also empties it, so one turn moves the cursor once and not again on
        // every later frame. A turn that is not read stays in gWheel for a later frame.
        float w = gWheel;
        gWheel = 0;
        return w;
    },
};

// The dialog stand-in: remembers what it was asked and answers with
// gAnswer at once, or later when gAnswerLater is set.
struct DialogCall {
    int count = 0;
    bool allowMany = false;
    // A copy of the name, so a test can compare it after the opener has returned.
    std::string firstFilter;
    // Kept so that a test with gAnswerLater set can call answer itself, when and on which thread
    // it likes.
    SDL_DialogFileCallback callback = nullptr;
};
DialogCall gDialog;
std::vector<std::string> gAnswer;
bool gAnswerLater = false;

// A cancel is an empty list; a dialog that failed answers with no list.
void answer(SDL_DialogFileCallback callback, const std::vector<std::string>& files, bool failed) {
    // The list only borrows the strings of files. The pointers hold until this function returns,
    // so the callback has to copy any path it wants to keep.
    std::vector<const char*> list;
    for (const std::string& f : files) list.push_back(f.c_str());
    // SDL ends the list with a null pointer. With no files this leaves a list holding just that
    // null, which is the cancel, while a failure passes no list at all.
    list.push_back(nullptr);
    callback(nullptr, failed ? nullptr : list.data(), 0);
}

// Takes the place of SDL's open dialog. The user data and the window are dropped, and answer
// passes null for the user data in turn.
void fakeOpener(SDL_DialogFileCallback callback, void*, SDL_Window*,
                const SDL_DialogFileFilter* filters, int nfilters, const char*, bool allowMany) {
    ++gDialog.count;
    gDialog.allowMany = allowMany;
    gDialog.firstFilter = nfilters > 0 ? filters[0].name : "";
    gDialog.callback = callback;
    // Comes last, so the record is complete before the callback runs. Without gAnswerLater the
    // callback runs inside the very update that asked for the dialog.
    if (!gAnswerLater) answer(callback, gAnswer, false);
}

// The globals outlive a test, so the constructor puts each back to rest before the fakes are
// installed. A test creates its Page before Jukebox::open, and sets held keys or answers after
// creating it, or they would be cleared.
struct Page : Sandbox {
    Page() {
        gKeys.clear();
        gLeft = false;
        gWheel = 0;
        gDialog = {};
        gAnswer.clear();
        gAnswerLater = false;
        Jukebox::setInput(&kFakeInput);
        Jukebox::setDialogOpener(fakeOpener);
    }
    // Runs also when an ASSERT ends a test early, so the fakes do not stay installed for the next
    // one.
    ~Page() {
        Jukebox::setInput(nullptr);
        Jukebox::setDialogOpener(nullptr);
    }
    std::string listPath() const { return dataDir() + "korvanth.wpl"; }
    // The raw bytes of the list, so comparisons also see the line ends.
    std::string listText() const {
        std::vector<uint8_t> b = TestSupport::readFile(listPath());
        return std::string(b.begin(), b.end());
    }
};

// The clock moves before the update, which therefore sees the new time. Tests of exact delays pass
// 0 and step Game::now themselves.
void frame(int ms = 16) {
    Game::now += ms;
    Jukebox::update();
}

// One frame with the key down and one with it up, 32 ms in all. That is far below the 300 ms after
// which a held key repeats, so a tap acts once.
void tap(int key) {
    gKeys.insert(key);
    frame();
    gKeys.erase(key);
    frame();
}

// The page closes on the frame that sees Escape released, the second of the tap. The extra frame
// runs after that, which is why the clock is then 16 ms past the moment of leaving.
void leavePage() {
    tap(LegacyKey::Escape);
    frame();
}

// Goes by the real cursor after each tap, as song rows shift the rows below them. The row must
// exist, because the loops end only when the cursor stands on it.
void moveTo(int row) {
    while (Jukebox::cursor() < row) tap(LegacyKey::Down);
    while (Jukebox::cursor() > row) tap(LegacyKey::Up);
}

}  // namespace

// Letters become capitals, both kinds of slash become >, and what the page cannot show becomes an
// underscore for each byte, so the two-byte é gives two. A text that is too long keeps its end,
// where the file name is.
TEST(JukeboxShown, Table) {
    struct Case {
        std::string text;
        size_t max;
        std::string shown;
    };
    // 70 characters for a limit of 62: three dots leave room for the last 59, which are 49 letters
    // and the 10 digits.
    const std::string seventy = std::string(60, 'a') + "0123456789";
    const Case cases[] = {
        {"MY SONG (1).MP3", 62, "MY SONG _1_.MP3"},
        {"c:\\music\\my song (1).mp3", 92, "C:>MUSIC>MY SONG _1_.MP3"},
        {"/home/p/m.ogg", 92, ">HOME>P>M.OGG"},
        {" .,:?!*=$-+<>_#%", 30, " .,:?!*=$-+<>_#%"},
        {"a&b\"c'd\xc3\xa9", 30, "A_B_C_D__"},
        {seventy, 62, "..." + std::string(49, 'A') + "0123456789"},
        {std::string(62, 'x'), 62, std::string(62, 'X')},
        {"abcdef", 2, ".."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Jukebox::shown(c.text, c.max), c.shown) << c.text;
        // The dots count towards the limit too, so a limit of 2 leaves just two of them.
        EXPECT_LE(Jukebox::shown(c.text, c.max).size(), c.max);
    }
}

TEST(Jukebox, EmptyPageAndDrawing) {
    Page page;
    Jukebox::open();
    EXPECT_EQ(Game::phase, Game::Phase::Jukebox);
    EXPECT_EQ(Jukebox::title(), "PLAYLIST WITHOUT A PROFILE");
    // Eleven pieces of music and the playlist row. This is an ASSERT because the loop below reads
    // all twelve rows.
    ASSERT_EQ(Jukebox::rowCount(), 12);
    const char* labels[] = {"TITLE MUSIC", "MAIN MUSIC", "METEORSTORM", "MEMORYSTATION",
                            "BOSS MUSIC",  "PROMOTED",   "HISCORE",     "TIMETRIAL",
                            "SHOP MUSIC",  "GEM DROP",   "END MUSIC",   "WINAMP PLAYLIST"};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(Jukebox::rowLabel(i), labels[i]);
        // Music without a chosen file falls back to the standard song, but nothing stands in for a
        // missing playlist.
        EXPECT_EQ(Jukebox::rowValue(i), i == 11 ? "NONE" : "STANDARD");
    }
    ASSERT_NE(Game::screen, nullptr);
    Game::screen();  // draws without a window or fonts
    frame();
    Game::screen();
}

TEST(Jukebox, ChoosingFilesAndWritingTheList) {
    Page page;
    Jukebox::open();
    moveTo(1);  // MAIN MUSIC
    // Set before the tap, because the fake dialog answers during the frame that sees Return.
    gAnswer = {"/m/a.mp3", "/m/b.mp3"};
    tap(LegacyKey::Return);
    EXPECT_EQ(gDialog.count, 1);
    EXPECT_TRUE(gDialog.allowMany);
    EXPECT_EQ(gDialog.firstFilter, "Music");
    // Two songs add two rows under their heading, rows 2 and 3, so METEORSTORM moves from row 2 to
    // row 4.
    EXPECT_EQ(Jukebox::rowValue(1), "2 SONGS");
    EXPECT_EQ(Jukebox::rowLabel(2), "  SONG 1");
    EXPECT_EQ(Jukebox::rowValue(3), "B.MP3");

    moveTo(0);
    gAnswer = {"c:\\music\\my song (1).mp3"};
    tap(LegacyKey::Return);
    // The title takes a single file, unlike the main music above.
    EXPECT_FALSE(gDialog.allowMany);
    EXPECT_EQ(Jukebox::rowValue(0), "MY SONG _1_.MP3");

    moveTo(4);     // METEORSTORM, after the two song rows
    gAnswer = {};  // cancelled: nothing changes
    tap(LegacyKey::Return);
    EXPECT_EQ(Jukebox::rowValue(4), "STANDARD");
    gAnswer = {"/m/storm.ogg"};
    tap(LegacyKey::Return);

    leavePage();
    EXPECT_EQ(Game::phase, Game::Phase::Title);
    EXPECT_TRUE(Game::inputBlocked);
    // The block lasts 500 ms from the release frame, and leavePage ran one more frame of 16 ms
    // after it.
    EXPECT_EQ(Game::inputBlockedUntil, Game::now - 16 + 500);
    // Each line is the letter of the music, the path as it was chosen and not as it is shown, and
    // CR LF. The order is that of the rows: the title comes first although it was chosen second.
    EXPECT_EQ(page.listText(),
              "Tc:\\music\\my song (1).mp3\r\nG/m/a.mp3\r\nG/m/b.mp3\r\nM/m/storm.ogg\r\n");
    EXPECT_FALSE(fileExists(page.listPath() + ".tmp"));

    // The list is read again and the situation's music starts by it.
    calls.clear();
    play(0, "title");
    EXPECT_EQ(startsOnly(), Starts{"file c:\\music\\my song (1).mp3"});
}

TEST(Jukebox, LongListsAndDeleting) {
    Page page;
    std::string text;
    // 300 songs against a limit of 256: numbers 0 to 255 are kept and the last 44 are left out.
    for (int i = 0; i < 300; ++i) text += "G/g/" + std::to_string(i) + ".mp3\r\n";
    writeText(page.listPath(), text);
    Jukebox::open();
    ASSERT_EQ(Jukebox::rowCount(), 12 + 256);
    EXPECT_EQ(Jukebox::rowValue(1), "256 SONGS");

    // Ten more files while 256 are held: none fits.
    moveTo(1);
    gAnswer = std::vector<std::string>(10, "/x.mp3");
    tap(LegacyKey::Return);
    EXPECT_EQ(Jukebox::rowCount(), 12 + 256);

    // Row 1 is the heading and row 2 holds 0.mp3, so row 3 holds 1.mp3.
    moveTo(3);  // SONG 2
    tap(LegacyKey::Delete);
    EXPECT_EQ(Jukebox::rowCount(), 12 + 255);
    // The next song moves up into the row and takes over its number.
    EXPECT_EQ(Jukebox::rowValue(3), "2.MP3");
    EXPECT_EQ(Jukebox::rowLabel(3), "  SONG 2");
    leavePage();
    std::string written = page.listText();
    EXPECT_EQ(written.find("G/g/1.mp3\r\n"), std::string::npos);
    EXPECT_NE(written.find("G/g/255.mp3\r\n"), std::string::npos);
    // The songs past the limit were never held, so writing the list drops them from the file as
    // well.
    EXPECT_EQ(written.find("G/g/256.mp3"), std::string::npos);

    // Removing every song deletes the file.
    Jukebox::open();
    moveTo(1);
    // On the heading, Delete removes all the songs under it at once.
    tap(LegacyKey::Delete);
    EXPECT_EQ(Jukebox::rowCount(), 12);
    EXPECT_EQ(Jukebox::rowValue(1), "STANDARD");
    leavePage();
    EXPECT_FALSE(fileExists(page.listPath()));
}

TEST(Jukebox, LeavingWithoutChangesWritesNothing) {
    Page page;
    // The lines end in LF alone. Had the page written the list again they would end in CR LF, so
    // an unchanged text shows that nothing was written.
    writeText(page.listPath(), "Tt.mp3\nGg.mp3\n");  // not in the jukebox's own layout
    Music::currentSong = "shop";
    Music::musicKind = 9;
    Jukebox::open();
    tap(LegacyKey::Space);  // listen to the title song
    EXPECT_EQ(startsOnly(), Starts{"file t.mp3"});
    // Forgets the start of the title song, so that the count below covers only what leaving the
    // page starts.
    calls.clear();
    leavePage();
    EXPECT_EQ(page.listText(), "Tt.mp3\nGg.mp3\n");
    // Listening to a song on the page must not replace the song of the situation.
    EXPECT_EQ(Music::currentSong, "shop");
    EXPECT_EQ(startsOnly().size(), 1u) << "the situation's music starts again";
}

TEST(Jukebox, BackInputMustBeReleasedFirst) {
    Page page;
    gKeys.insert(LegacyKey::Escape);  // still held from the screen before
    Jukebox::open();
    // A key held since before the page opened does nothing, and its release does not leave either.
    // Otherwise the press that closed the last screen could close this one too.
    for (int i = 0; i < 5; ++i) frame();
    gKeys.clear();
    frame();
    EXPECT_EQ(Game::phase, Game::Phase::Jukebox);
    // The right button is a way back like Escape. This press began on the page, so its release
    // counts.
    Game::mouseRightDown = true;
    frame();
    EXPECT_EQ(Game::phase, Game::Phase::Jukebox) << "left only on the release";
    Game::mouseRightDown = false;
    frame();
    EXPECT_EQ(Game::phase, Game::Phase::Title);
}

TEST(Jukebox, CursorRepeatWheelAndMouse) {
    Page page;
    Jukebox::open();
    gKeys.insert(LegacyKey::Down);
    // The first step comes with the press itself. While the key stays down the next comes after
    // 300 ms and the one after that 80 ms later, each checked one millisecond early and then on
    // time.
    frame(0);
    EXPECT_EQ(Jukebox::cursor(), 1);
    Game::now += 299;
    frame(0);
    EXPECT_EQ(Jukebox::cursor(), 1);
    Game::now += 1;
    frame(0);
    EXPECT_EQ(Jukebox::cursor(), 2);
    Game::now += 79;
    frame(0);
    EXPECT_EQ(Jukebox::cursor(), 2);
    Game::now += 1;
    frame(0);
    EXPECT_EQ(Jukebox::cursor(), 3);
    gKeys.clear();
    frame();

    gWheel = -20;  // towards the user: down, clamped
    frame();
    EXPECT_EQ(Jukebox::cursor(), 11);
    // Only whole rows count: 2.7 moves the cursor two rows up, from 11 to 9.
    gWheel = 2.7f;
    frame();
    EXPECT_EQ(Jukebox::cursor(), 9);

    // A first click selects, a click on the selected row opens the dialog.
    gAnswer = {"/m/boss.mp3"};
    // Rows are 15 high and start at 87, so row 4 begins at 147 and this is its last line, 161.
    Game::mouseY = 87 + 15 * 4 + 14;  // row 4, BOSS MUSIC
    gLeft = true;
    frame();
    gLeft = false;
    frame();
    EXPECT_EQ(Jukebox::cursor(), 4);
    EXPECT_EQ(gDialog.count, 0);
    gLeft = true;
    frame();
    // The dialog opens on the press, not on the release.
    EXPECT_EQ(gDialog.count, 1);
    // The fake has answered already, so only the wait for a release keeps the held button from
    // opening the dialog again.
    frame();  // still held after the answer
    frame();
    EXPECT_EQ(gDialog.count, 1);
    gLeft = false;
    frame();
    EXPECT_EQ(Jukebox::rowValue(4), "BOSS.MP3");

    Game::mouseY = 500;  // below the rows
    gLeft = true;
    frame();
    gLeft = false;
    frame();
    EXPECT_EQ(Jukebox::cursor(), 4);
}

// Without a file dialog on the desktop SDL answers at once with no list:
// Return on a row then says so on the page's own line, each time, and
// changes nothing.
TEST(Jukebox, ADialogThatFailsIsSaidOnThePage) {
    Page page;
    Jukebox::open();
    gAnswerLater = true;
    int opened = 0;
    // A row for one file, a row for many and the playlist row, as each asks for something
    // different.
    for (int row : {0, 1, 11}) {
        SCOPED_TRACE(row);
        moveTo(row);
        gKeys.insert(LegacyKey::Return);
        frame();
        // Also catches a second dialog opened on the row before while Return was still held there.
        ASSERT_EQ(gDialog.count, ++opened);
        answer(gDialog.callback, {}, true);
        for (int f = 0; f < 3; ++f) {
            frame();
            EXPECT_EQ(Jukebox::message(), "NO FILE DIALOG COULD BE OPENED ON THIS DESKTOP");
        }
        gKeys.clear();
        frame();
        EXPECT_EQ(Jukebox::rowValue(row), row == 11 ? "NONE" : "STANDARD");
        EXPECT_EQ(Jukebox::rowCount(), 12);
        // Long enough for the message to run out, so the next row starts with an empty line.
        frame(4000);
        EXPECT_EQ(Jukebox::message(), "");
    }
    leavePage();
    EXPECT_EQ(Game::phase, Game::Phase::Title);
}

TEST(Jukebox, NoInputWhileTheDialogIsOpen) {
    Page page;
    Jukebox::open();
    gAnswerLater = true;
    gKeys.insert(LegacyKey::Return);
    frame();
    ASSERT_EQ(gDialog.count, 1);
    gKeys.clear();
    tap(LegacyKey::Escape);
    tap(LegacyKey::Down);
    // Not read while the dialog is open, so the turn waits in gWheel and moves the cursor three
    // rows once the answer is in.
    gWheel = -3;
    frame();
    EXPECT_EQ(Game::phase, Game::Phase::Jukebox);
    EXPECT_EQ(Jukebox::cursor(), 0);

    // The answer arrives on another thread; Return still held does not reopen.
    gKeys.insert(LegacyKey::Return);
    // join waits for the callback to end, so the frame after it is sure to find the answer. The
    // strings are gone by then, so the page must have copied the path.
    std::thread([] { answer(gDialog.callback, {"/m/t.ogg"}, false); }).join();
    frame();
    frame();
    EXPECT_EQ(gDialog.count, 1);
    EXPECT_EQ(Jukebox::rowValue(0), "T.OGG");
    EXPECT_EQ(Jukebox::cursor(), 3) << "the wheel is taken once the dialog closed";
    gKeys.clear();
    frame();

    // A cancelled dialog changes nothing.
    gKeys.insert(LegacyKey::Return);
    // The wheel left the cursor on row 3, so this dialog belongs to another row than the first.
    // Its cancel must add no line to the list checked at the end.
    frame();
    gKeys.clear();
    answer(gDialog.callback, {}, false);
    frame();
    EXPECT_EQ(gDialog.count, 2);
    EXPECT_EQ(Jukebox::message(), "") << "a cancel is no failure";
    leavePage();
    EXPECT_EQ(Game::phase, Game::Phase::Title);
    EXPECT_EQ(page.listText(), "T/m/t.ogg\r\n");
}

TEST(Jukebox, PlaylistImportAndDeletion) {
    Page page;
    std::string playlist = page.dataDir() + "playlist.m3u";
    TestSupport::TempDir chosenDir;
    std::string chosen = chosenDir.file("mine.m3u");
    // No header, plain LF line ends and one relative path, all of which the copy changes.
    writeText(chosen, "#EXTINF:1,A\nsongs/a.mp3\n/abs/b.mp3\n");
    Jukebox::open();
    moveTo(11);
    gAnswer = {chosen};
    tap(LegacyKey::Return);
    EXPECT_EQ(gDialog.firstFilter, "Winamp playlist");
    EXPECT_EQ(Jukebox::message(),
              "PLAYLIST COPIED. PRESS M ON THE MENU UNTIL MUSIC MODE SAYS PLAYLIST");
    std::vector<uint8_t> b = TestSupport::readFile(playlist);
    // The copy lies in another directory than the original, so the relative path gets the
    // original's directory in front. The absolute path stays as it is.
    EXPECT_EQ(std::string(b.begin(), b.end()), "#EXTM3U\r\n#EXTINF:1,A\r\n" + chosenDir.path() +
                                                   "/songs/a.mp3\r\n/abs/b.mp3\r\n\r\n\r\n");
    EXPECT_EQ(Jukebox::rowValue(11), "PLAYLIST.M3U");
    EXPECT_TRUE(Music::HasPlaylist());
    // The copy has six lines, and the #EXTM3U header is the one not counted.
    EXPECT_EQ(Music::playlistCount(), 5) << "three lines and the two empty ones the copy ends with";

    // An unreadable choice leaves the copy as it was and says so.
    gAnswer = {chosenDir.file("missing.m3u")};
    tap(LegacyKey::Return);
    EXPECT_EQ(Jukebox::message(), "THE PLAYLIST COULD NOT BE READ");
    std::vector<uint8_t> after = TestSupport::readFile(playlist);
    EXPECT_EQ(after, b);

    tap(LegacyKey::Space);
    EXPECT_EQ(Jukebox::message(), "PRESS M ON THE MENU TO HEAR THE PLAYLIST");

    Settings::byteAt(Settings::musicMode)[0] = 2;
    tap(LegacyKey::Delete);
    EXPECT_FALSE(fileExists(playlist));
    // Deleting the playlist also takes the music mode back from 2 to 0.
    EXPECT_EQ(Settings::byteAt(Settings::musicMode)[0], 0);
    EXPECT_FALSE(Music::HasPlaylist());
    EXPECT_EQ(Jukebox::rowValue(11), "NONE");

    Settings::byteAt(Settings::musicMode)[0] = 2;
    tap(LegacyKey::Delete);  // no file: nothing at all
    EXPECT_EQ(Settings::byteAt(Settings::musicMode)[0], 2);

    moveTo(0);
    tap(LegacyKey::Space);
    EXPECT_EQ(Jukebox::message(), "THIS PLAYS THE STANDARD SONG");
    gAnswer = {"/m/broken.mp3"};
    tap(LegacyKey::Return);
    // Set only after the file was chosen: choosing does not play it, so the failure shows first on
    // Space.
    failing = {"/m/broken.mp3"};
    tap(LegacyKey::Space);
    EXPECT_EQ(Jukebox::message(), "THIS SONG COULD NOT BE PLAYED");
}

TEST(Jukebox, ProfileListTitle) {
    Page page;
    // Set before open, so that the page opens on the list of this profile.
    ProfileSlot::current = 2;
    Jukebox::open();
    // Found at position 0, so the title begins with these words whatever follows.
    EXPECT_EQ(Jukebox::title().rfind("PLAYLIST OF ", 0), 0u);
    gAnswer = {"/m/t.mp3"};
    tap(LegacyKey::Return);
    leavePage();
    // The number is padded to three digits, and the list without a profile stays unwritten.
    EXPECT_TRUE(fileExists(page.dataDir() + "profiles/profile002.wpl"));
    EXPECT_FALSE(fileExists(page.listPath()));
}

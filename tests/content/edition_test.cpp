// Choosing and installing editions: the fan editions' folder search, the
// last choice in edition.cfg, the per-edition data folders with their first
// start copies, the loose files of a fan edition and the way back to the base
// edition. Install and data folders are temporary, packs are tar files.
#include "content/edition.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "content/hd_edition.h"
#include "platform/utf8_path.h"
#include "records/profiles.h"
#include "resources/graphics_fixture.h"
#include "resources/pac.h"
#include "resources/settings.h"
#include "support/log_capture.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using TestSupport::EnvGuard;
using TestSupport::TempDir;

std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// Makes the folders above the pack first, so callers can name a path in a tree that does not exist
// yet. Utf8Path::of() keeps names beyond ASCII intact on the way to the file system.
bool writePack(const std::string& path, const GraphicsFixture::Entries& entries) {
    fs::create_directories(Utf8Path::of(path).parent_path());
    return GraphicsFixture::writeTarPack(path, entries);
}

std::string textOf(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// What the stand-in choice screen was shown, and what it answers.
struct Shown {
    // Counts the calls, so a test can also prove that no screen came up.
    int calls = 0;
    bool hd = false, ostrel = false, quessa = false;
    // Starts at -2, a value no test expects, so a screen that was not called cannot pass for one
    // that was given a last choice.
    int last = -2;
    int answer = 0;
};
// Global because the screen is a free function without access to the fixture. SetUp() and the
// tests that loop over cases reset it.
Shown gShown;
// Takes the place of the choice screen: it notes what it was given and answers at once. A null
// pack pointer means that the edition is not offered, which the conversion to bool records.
int standInScreen(const Pac&, const Pac* hd, const Pac* ostrel, const Pac* quessa, int last) {
    ++gShown.calls;
    gShown.hd = hd;
    gShown.ostrel = ostrel;
    gShown.quessa = quessa;
    gShown.last = last;
    return gShown.answer;
}

struct EditionTest : ::testing::Test {
    // Declared before dataVar, whose initialiser needs the path of `data`. Members are destroyed
    // in reverse order, so the variables are put back before the folders go.
    TempDir root, data;
    std::string install;
    EnvGuard dataVar{"KORVANTH_DATA", data.path().c_str()};
    // Unset for the test, so that a value from the developer's own environment cannot steer the
    // folder search.
    EnvGuard ostrelVar{"KORVANTH_OSTREL_DIR", nullptr};
    EnvGuard quessaVar{"KORVANTH_QUESSA_DIR", nullptr};
    // The open base pack. Edition::choose() lays a fan edition's pack over this same object, so
    // its contents change with the edition.
    Pac pack;

    void SetUp() override {
        // One level below the root, so that the sibling folders of the install folder also land
        // inside the temporary tree.
        install = root.file("kv");
        ASSERT_TRUE(writePack(
            install + "/data/korvanth.pac",
            {{"level1.lvl", bytesOf("base level")}, {"fighter1.tga", bytesOf("base ship")}}));
        ASSERT_TRUE(pack.open(install + "/data/korvanth.pac"));
        // Each test has a data folder of its own, so the folder known from an earlier test has to
        // be forgotten before an edition is chosen, and again in TearDown().
        Settings::forgetBaseDataDir();
        gShown = Shown{};
        Edition::choiceScreen = standInScreen;
    }
    void TearDown() override {
        Edition::reset();
        Settings::forgetBaseDataDir();
    }
    // A fan edition's folder: its own pack and the loose files given.
    void makeMod(const std::string& folder, const std::vector<std::string>& looseFiles = {}) {
        // "fighter1.tga" is also in the base pack and shows replacement, while "alien9.tga" is new
        // and shows addition. "level1.lvl" is left out, so it shows what still comes from below.
        ASSERT_TRUE(writePack(
            folder + "/data/korvanth.pac",
            {{"fighter1.tga", bytesOf("fan ship")}, {"alien9.tga", bytesOf("fan alien")}}));
        for (const std::string& f : looseFiles) {
            fs::create_directories(Utf8Path::of(folder + "/data/" + f).parent_path());
            // A loose file holds its own relative path as text.
            ASSERT_TRUE(TestSupport::writeText(folder + "/data/" + f, f));
        }
    }
    void makeHd() {
        // The HD edition is a second pack beside the base one, not a folder of its own as the fan
        // editions are.
        ASSERT_TRUE(
            writePack(install + "/data/korvanth-hd.pac", {{"fighter1.tga", bytesOf("hd")}}));
    }
    // The base data folder's settings with voice pack `voice`, and a port.cfg.
    void baseSettings(int voice) {
        // Builds the settings in memory and writes the raw block as it stands, which is the form
        // voiceIn() reads back.
        Settings::setDefaults();
        Settings::setInt(Settings::voicePack, voice);
        ASSERT_TRUE(TestSupport::writeFile(data.file("KorVanth.inf"),
                                           {Settings::raw(), Settings::raw() + Settings::kSize}));
        ASSERT_TRUE(TestSupport::writeText(data.file("port.cfg"), "display=1200x900\nmouse=1\n"));
    }
    // Reads the voice pack from a settings file without touching the settings in memory. Setting
    // ids are offset by kBase, so the difference is the byte position in the block. A file that is
    // missing or not exactly kSize long gives -1.
    static int voiceIn(const std::string& settingsFile) {
        std::vector<uint8_t> block = TestSupport::readFile(settingsFile);
        if (block.size() != Settings::kSize) return -1;
        int32_t v = 0;
        // Copied byte by byte because the block is a byte vector, not an array of integers.
        std::memcpy(&v, block.data() + (Settings::voicePack - Settings::kBase), 4);
        return v;
    }
};

TEST(EditionPaths, TheSiblingFolderStandsBesideTheInstallFolder) {
    struct Case {
        const char* install;
        const char* sibling;
    };
    // A separator at the end is ignored and the last folder name is replaced. Without a parent the
    // current folder is used, directly below the root the result stays at the root, and
    // backslashes in the parent part are kept although the join is a slash.
    const Case cases[] = {
        {"/games/kv/", "/games/gamedata_quessa"},
        {"/games/kv", "/games/gamedata_quessa"},
        {"kv", "./gamedata_quessa"},
        {"/kv", "/gamedata_quessa"},
        {"C:\\games\\kv\\", "C:\\games/gamedata_quessa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.install);
        EXPECT_EQ(Edition::siblingPath(c.install, "gamedata_quessa"), c.sibling);
    }
}

// The candidates are created from the lowest rank to the highest, so each new folder has to take
// over from one that is still valid: inside the install folder, then beside it, then the one named
// by the variable.
TEST_F(EditionTest, TheFolderSearchTakesItsCandidatesInOrder) {
    const std::string named = root.file("named"), sibling = root.file("gamedata_ostrelle");
    const std::string inside = install + "/ostrelle";
    // Inside the install folder, when nothing comes before it.
    makeMod(inside);
    EXPECT_EQ(Edition::modFolder(Edition::Kind::Ostrel, install), inside);
    // The sibling folder goes first; the variable naming a folder without
    // the pack is passed over.
    makeMod(sibling);
    // A data folder without a pack: naming it must not end the search.
    fs::create_directories(named + "/data");
    {
        // Limited to this block, so the variable is unset again for the Quessa lookups below.
        EnvGuard var("KORVANTH_OSTREL_DIR", named.c_str());
        EXPECT_EQ(Edition::modFolder(Edition::Kind::Ostrel, install), sibling);
        makeMod(named);
        EXPECT_EQ(Edition::modFolder(Edition::Kind::Ostrel, install), named);
    }
    // Quessa's rows are its own, and other kinds have no folder.
    EXPECT_EQ(Edition::modFolder(Edition::Kind::Quessa, install), "");
    EXPECT_EQ(Edition::modFolder(Edition::Kind::Hd, install), "");
    EXPECT_EQ(Edition::modFolder(Edition::Kind::Prael, install), "");
}

// The sibling folder has no pack of its own here, which sends the search to its children.
TEST_F(EditionTest, OfTheSiblingsChildrenTheLastListedWithAPackWins) {
    const std::string sibling = root.file("gamedata_quessa");
    for (const char* child : {"one", "two", "three"}) makeMod(sibling + "/" + child);
    // A child with a data folder but no pack, which cannot win wherever it is listed.
    fs::create_directories(sibling + "/empty/data");
    std::string lastListed;
    // The order in which a directory is listed is up to the file system. The expected folder is
    // therefore found by the same kind of listing instead of being fixed to a name.
    for (const fs::directory_entry& e : fs::directory_iterator(sibling))
        if (fs::exists(e.path() / "data/korvanth.pac"))
            lastListed = sibling + "/" + e.path().filename().string();
    EXPECT_EQ(Edition::modFolder(Edition::Kind::Quessa, install), lastListed);
}

TEST_F(EditionTest, TheLastChoiceIsReadFromEditionCfg) {
    // A second edition has to be present, or choose() would show no screen and pass on no last
    // choice.
    makeHd();
    struct Case {
        const char* name;
        const char* content;
        int last;
    };
    // 202 bytes, otherwise of the same form as the accepted "hd" with two line feeds, so it is the
    // size that makes this one fall back to Prael.
    const std::string oversized = "hd" + std::string(200, '\n');
    const Case cases[] = {
        {"ostrel CR LF", "ostrel\r\n", Edition::Kind::Ostrel},
        {"quessa in capitals", "QUESSA\n", Edition::Kind::Quessa},
        {"hd with a blank in front", " hd", Edition::Kind::Prael},
        {"hd with line feeds", "hd\n\n", Edition::Kind::Hd},
        {"unknown", "classic\n", Edition::Kind::Prael},
        {"empty", "", Edition::Kind::Prael},
        {"missing", nullptr, Edition::Kind::Prael},
        {"oversized", oversized.c_str(), Edition::Kind::Prael},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The choice of the round before was written to this file; without the removal the
        // "missing" case would read it.
        fs::remove(data.file("edition.cfg"));
        if (c.content) {
            ASSERT_TRUE(TestSupport::writeText(data.file("edition.cfg"), c.content));
        }
        gShown = Shown{};
        EXPECT_EQ(Edition::choose(pack, install, -1), Edition::Kind::Prael);
        EXPECT_EQ(gShown.calls, 1);
        // The last choice is passed on as read, even for Ostrel and Quessa, whose data is not
        // installed here.
        EXPECT_EQ(gShown.last, c.last);
    }
}

TEST_F(EditionTest, WithoutAnotherEditionNoScreenIsShownAndEditionCfgIsLeftAlone) {
    ASSERT_TRUE(TestSupport::writeText(data.file("edition.cfg"), "quessa\n"));
    EXPECT_EQ(Edition::choose(pack, install, -1), Edition::Kind::Prael);
    EXPECT_EQ(gShown.calls, 0);
    // The stored choice stays although Prael is played, since the player made no new one.
    EXPECT_EQ(textOf(TestSupport::readFile(data.file("edition.cfg"))), "quessa\n");
    EXPECT_FALSE(Edition::canChooseAgain());
}

TEST_F(EditionTest, ThePickIsWrittenAndOnlyThePresentEditionsArePassedOn) {
    makeHd();
    makeMod(install + "/quessa");
    struct Case {
        int answer;
        const char* written;
        int inForce;
    };
    const Case cases[] = {
        {Edition::Kind::Prael, "prael\n", Edition::Kind::Prael},
        {Edition::Kind::Hd, "hd\n", Edition::Kind::Hd},
        {Edition::Kind::Quessa, "quessa\n", Edition::Kind::Quessa},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        gShown = Shown{};
        gShown.answer = c.answer;
        // Goes back to the base pack first, so that a fan pack laid over in one round is not part
        // of the next.
        Edition::backToPrael(pack, install);
        EXPECT_EQ(Edition::choose(pack, install, -1), c.inForce);
        EXPECT_TRUE(gShown.hd);
        // Ostrel has no folder here, so the screen gets a null pointer for it, while the other two
        // arrive as packs.
        EXPECT_FALSE(gShown.ostrel);
        EXPECT_TRUE(gShown.quessa);
        EXPECT_EQ(textOf(TestSupport::readFile(data.file("edition.cfg"))), c.written);
        EXPECT_EQ(Edition::current(), c.inForce);
    }
    EXPECT_TRUE(Edition::canChooseAgain());
    // The base edition chosen on the screen prepares no folder.
    EXPECT_FALSE(fs::exists(data.file("ostrelle")));
}

TEST_F(EditionTest, ARequestedEditionWithoutItsDataPlaysTheBaseEditionWithoutAScreen) {
    TestSupport::LogCapture log;
    // A kind given by the caller takes the place of the screen. When its data is missing, the
    // result is Prael and one log line, not a question to the player.
    EXPECT_EQ(Edition::choose(pack, install, Edition::Kind::Ostrel), Edition::Kind::Prael);
    EXPECT_EQ(Edition::current(), Edition::Kind::Prael);
    EXPECT_EQ(gShown.calls, 0);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "ostrelle edition: its data is missing, Prael is played");
    // The failed request must not have moved the data folder either.
    EXPECT_EQ(Settings::dataDir(), data.path() + "/");
}

TEST_F(EditionTest, TheFirstStartOfAnEditionCopiesTheBaseSettingsOnce) {
    // Voice pack 1 differs from the 3 that a fan edition starts with, so a plain copy can be told
    // from an adjusted one.
    baseSettings(1);
    makeHd();
    makeMod(root.file("gamedata_quessa"));
    const std::vector<uint8_t> port = TestSupport::readFile(data.file("port.cfg"));

    ASSERT_EQ(Edition::choose(pack, install, Edition::Kind::Hd), Edition::Kind::Hd);
    EXPECT_EQ(Settings::dataDir(), data.path() + "/hd/");
    // HD takes over the settings byte for byte; its voice pack is not changed.
    EXPECT_EQ(TestSupport::readFile(data.file("hd/KorVanth.inf")),
              TestSupport::readFile(data.file("KorVanth.inf")));
    EXPECT_EQ(TestSupport::readFile(data.file("hd/port.cfg")), port);

    Edition::backToPrael(pack, install);
    ASSERT_EQ(Edition::choose(pack, install, Edition::Kind::Quessa), Edition::Kind::Quessa);
    EXPECT_EQ(Settings::dataDir(), data.path() + "/quessa/");
    // The fan edition's copy is set to voice pack 3 after copying, and the base file keeps its 1.
    EXPECT_EQ(voiceIn(data.file("quessa/KorVanth.inf")), 3);
    EXPECT_EQ(voiceIn(data.file("KorVanth.inf")), 1);
    EXPECT_EQ(TestSupport::readFile(data.file("quessa/port.cfg")), port);

    // A later start leaves the edition's own choices alone.
    Settings::setInt(Settings::voicePack, 5);
    // Saves into the quessa folder, which is the data folder in force. The value 5 is neither the
    // base's 1 nor the 3 of the first start, so reading it back proves that neither step was
    // repeated.
    Settings::save();
    Edition::backToPrael(pack, install);
    ASSERT_EQ(Edition::choose(pack, install, Edition::Kind::Quessa), Edition::Kind::Quessa);
    EXPECT_EQ(voiceIn(data.file("quessa/KorVanth.inf")), 5);
}

TEST_F(EditionTest, WithoutBaseSettingsTheFanEditionStillGetsItsVoicePack) {
    makeMod(install + "/ostrelle");
    ASSERT_EQ(Edition::choose(pack, install, Edition::Kind::Ostrel), Edition::Kind::Ostrel);
    // There was no port.cfg to copy and none is made up, whereas the settings file is created just
    // to hold the voice pack.
    EXPECT_FALSE(fs::exists(data.file("ostrelle/port.cfg")));
    EXPECT_EQ(voiceIn(data.file("ostrelle/KorVanth.inf")), 3);
}

TEST_F(EditionTest, AFanEditionLaysItsPackOverAndFindsItsLooseFilesInAnyCase) {
    makeMod(install + "/ostrelle",
            {"Music/Theme.OGG", "samples/voices/3/kv.id", "samples/Laser1.wav"});
    // Has to exist before choose(), whose log lines it collects.
    TestSupport::LogCapture log;
    ASSERT_EQ(Edition::choose(pack, install, Edition::Kind::Ostrel), Edition::Kind::Ostrel);
    // The three lookups show a replaced entry, one that shines through from the base pack and one
    // that is new.
    EXPECT_EQ(textOf(pack.read("fighter1.tga")), "fan ship");
    EXPECT_EQ(textOf(pack.read("level1.lvl")), "base level");
    EXPECT_TRUE(pack.contains("alien9.tga"));
    const std::string folder = install + "/ostrelle/data/";
    struct Case {
        const char* asked;
        std::string found;
    };
    // The question may be in any case, but the answer has the spelling on disk, which a
    // case-sensitive file system needs for opening it. The path must be complete: without the
    // extension or the folder nothing is found. The pack itself is listed as well.
    const Case cases[] = {
        {"music/theme.ogg", folder + "Music/Theme.OGG"},
        {"MUSIC/THEME.ogg", folder + "Music/Theme.OGG"},
        {"samples/voices/3/KV.ID", folder + "samples/voices/3/kv.id"},
        {"samples/laser1.wav", folder + "samples/Laser1.wav"},
        {"korvanth.pac", folder + "korvanth.pac"},
        {"music/theme", ""},
        {"theme.ogg", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(Edition::modFile(c.asked), c.found);
    }
    // Three loose files and the pack make four. The line is searched for because other lines may
    // be logged beside it.
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(),
                        "ostrelle edition: " + install + "/ostrelle, 4 files over the original's"),
              log.lines.end());
}

// An install unpacked below a folder whose name has blanks and letters beyond
// ASCII: the fan edition is found there and inside the sibling folder's
// children, and every loose file is listed under its own name.
TEST_F(EditionTest, AFanEditionBelowAFolderWithLettersBeyondAsciiKeepsAllItsFiles) {
    const char* const kFolders[] = {"Spiele f\xC3\xBCr mich",
                                    "\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0"};
    for (const char* name : kFolders) {
        SCOPED_TRACE(name);
        const std::string parent = root.file(name);
        const std::string kv = parent + "/Korvanth";
        ASSERT_TRUE(writePack(kv + "/data/korvanth.pac", {{"level1.lvl", bytesOf("base level")}}));
        // Replaces the fixture's pack, which comes from a plain ASCII path, so that the base pack
        // is also read from below the unusual name.
        ASSERT_TRUE(pack.open(kv + "/data/korvanth.pac"));
        makeMod(kv + "/ostrelle", {"music/Th\xC3\xA9me.ogg", "samples/voices/3/kv.id"});
        // One level further down than the Ostrel folder, so the search through the sibling's
        // children meets such a name too.
        makeMod(parent + "/gamedata_quessa/Mod \xC3\xA4", {"music/title.ogg"});
        EXPECT_EQ(Edition::modFolder(Edition::Kind::Quessa, kv),
                  parent + "/gamedata_quessa/Mod \xC3\xA4");

        TestSupport::LogCapture log;
        ASSERT_EQ(Edition::choose(pack, kv, Edition::Kind::Ostrel), Edition::Kind::Ostrel);
        // Hides the fixture's data folder of the same name until the end of the loop body.
        const std::string data = kv + "/ostrelle/data/";
        // Just the ASCII "T" differs in case; the letter beyond ASCII is asked for with the same
        // bytes as on disk.
        EXPECT_EQ(Edition::modFile("music/th\xC3\xA9me.ogg"), data + "music/Th\xC3\xA9me.ogg");
        EXPECT_EQ(Edition::modFile("samples/voices/3/kv.id"), data + "samples/voices/3/kv.id");
        // The path must also open, which a name damaged in conversion would not.
        EXPECT_TRUE(TestSupport::fileExists(Edition::modFile("samples/voices/3/kv.id")));
        EXPECT_NE(std::find(log.lines.begin(), log.lines.end(),
                            "ostrelle edition: " + kv + "/ostrelle, 3 files over the original's"),
                  log.lines.end());
        // Ends the fan edition before the next round opens a pack from another install folder.
        Edition::backToPrael(pack, kv);
    }
}

TEST_F(EditionTest, BackToPraelDropsTheFanEditionsPackFilesAndFolder) {
    makeMod(install + "/ostrelle", {"music/theme.ogg"});
    ASSERT_EQ(Edition::choose(pack, install, Edition::Kind::Ostrel), Edition::Kind::Ostrel);
    // Restores all that choose() changed: the pack's contents, the list of loose files and the
    // data folder.
    Edition::backToPrael(pack, install);
    EXPECT_EQ(Edition::current(), Edition::Kind::Prael);
    EXPECT_EQ(textOf(pack.read("fighter1.tga")), "base ship");
    EXPECT_FALSE(pack.contains("alien9.tga"));
    EXPECT_EQ(Edition::modFile("music/theme.ogg"), "");
    EXPECT_EQ(Settings::dataDir(), data.path() + "/");
    // Laying the fan pack over again does nothing in the base edition.
    Edition::overlayMod(pack);
    EXPECT_FALSE(pack.contains("alien9.tga"));
}

TEST_F(EditionTest, OverlayModLaysTheFanPackOverAReopenedBasePack) {
    makeMod(install + "/quessa");
    ASSERT_EQ(Edition::choose(pack, install, Edition::Kind::Quessa), Edition::Kind::Quessa);
    // Opening the base pack again drops what was laid over it, while the edition in force stays
    // Quessa. Code that reopens the pack therefore has to call overlayMod() afterwards.
    ASSERT_TRUE(pack.open(install + "/data/korvanth.pac"));
    EXPECT_EQ(textOf(pack.read("fighter1.tga")), "base ship");
    Edition::overlayMod(pack);
    EXPECT_EQ(textOf(pack.read("fighter1.tga")), "fan ship");
}

TEST_F(EditionTest, WhenNoPackIsOpenTheFanEditionPlaysFromItsOwnPack) {
    makeMod(install + "/quessa");
    Pac empty;
    // With no base pack below, the fan pack is opened as the pack itself, so it holds the fan
    // entries and no levels of the base edition.
    ASSERT_EQ(Edition::choose(empty, install, Edition::Kind::Quessa), Edition::Kind::Quessa);
    EXPECT_EQ(textOf(empty.read("fighter1.tga")), "fan ship");
    EXPECT_FALSE(empty.contains("level1.lvl"));
}

TEST_F(EditionTest, TheHdEditionInstallsItsPackUntilBackToPrael) {
    makeHd();
    ASSERT_EQ(Edition::choose(pack, install, Edition::Kind::Hd), Edition::Kind::Hd);
    EXPECT_TRUE(HdEdition::active());
    // The HD pack is kept apart from the main one and read through HdEdition, which finds the
    // entry in either case.
    EXPECT_EQ(textOf(HdEdition::read("FIGHTER1.TGA")), "hd");
    // The HD edition lists no loose files, so even the name of a pack is not found.
    EXPECT_EQ(Edition::modFile("korvanth.pac"), "");
    Edition::backToPrael(pack, install);
    EXPECT_FALSE(HdEdition::active());
    EXPECT_EQ(Settings::dataDir(), data.path() + "/");
}

TEST_F(EditionTest, AProfileCreatedInAFanEditionSpeaksWithVoicePackThree) {
    makeMod(install + "/quessa");
    for (int kind : {Edition::Kind::Prael, Edition::Kind::Quessa}) {
        SCOPED_TRACE(kind);
        Edition::backToPrael(pack, install);
        Edition::choose(pack, install, kind);
        Profiles::setDefaults();
        // Set to 1 first, so that the base edition shows an untouched value and the fan edition a
        // changed one.
        Profiles::intAt(Profiles::Block::voicePack) = 1;
        Edition::newProfile();
        EXPECT_EQ(int(Profiles::intAt(Profiles::Block::voicePack)),
                  kind == Edition::Kind::Quessa ? 3 : 1);
    }
    // The profile block is global; this takes the changes back for the tests that follow.
    Profiles::setDefaults();
}

// Builds a tree with a folder that links back to its own top, a linked file and a chain of twenty
// folders, then checks which of them the list contains.
TEST(EditionFiles, ALinkedFolderIsNotFollowedAndTheWalkStopsAtItsDepth) {
#ifdef _WIN32
    GTEST_SKIP() << "wine makes no symbolic links";
#endif
    TempDir dir;
    const std::string top = dir.file("data");
    fs::create_directories(top + "/music");
    ASSERT_TRUE(TestSupport::writeText(top + "/music/title.ogg", "x"));
    std::error_code ec;
    // A walk that followed this link would enter the same tree again and again. The error code
    // form lets the test report the reason if the link cannot be made.
    fs::create_directory_symlink(top, top + "/music/loop", ec);
    ASSERT_FALSE(ec) << ec.message();
    fs::create_symlink(top + "/music/title.ogg", top + "/music/linked.ogg", ec);
    ASSERT_FALSE(ec) << ec.message();
    // A file at every level down to twenty folders below the top.
    std::string deep = top;
    std::string relative;
    // Level n has its file n folders below the top, so the number of the level is the depth to
    // compare with kMaxDepth.
    for (int level = 1; level <= 20; ++level) {
        deep += "/d";
        relative += "d/";
        fs::create_directories(deep);
        ASSERT_TRUE(TestSupport::writeText(deep + "/f.txt", "x"));
    }
    Edition::FileMap files;
    TestSupport::LogCapture log;
    Edition::listModFiles(top, "", files);
    EXPECT_EQ(files.count("music/title.ogg"), 1u);
    EXPECT_EQ(files.count("music/linked.ogg"), 1u);  // a linked file is a file
    for (const auto& [key, path] : files) EXPECT_EQ(key.find("loop"), std::string::npos) << key;
    std::string at;
    for (int level = 1; level <= 20; ++level) {
        at += "d/";
        SCOPED_TRACE(level);
        // Both sides of the limit are checked: the file at kMaxDepth itself is still listed, the
        // one below it is not.
        EXPECT_EQ(files.count(at + "f.txt"), level <= Edition::kMaxDepth ? 1u : 0u);
    }
    // The folders cut off are reported once, and skipping the linked folder adds no line.
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(EditionFiles, TheWalkKeepsTheFirstFilesOfAnOversizedTreeWithOneLogLine) {
#ifdef _WIN32
    GTEST_SKIP() << "ten thousand files take wine a minute and a half; the budget is no "
                    "system's";
#endif
    TempDir dir;
    const std::string top = dir.file("data");
    fs::create_directories(top + "/samples");
    // The `<=` makes one file more than the limit, the smallest tree that exceeds it.
    for (size_t i = 0; i <= Edition::kMaxFiles; ++i) {
        FILE* f = std::fopen((top + "/samples/s" + std::to_string(i) + ".wav").c_str(), "wb");
        // A file that could not be made would leave the tree within the limit and the test without
        // meaning, so it stops here.
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    Edition::FileMap files;
    TestSupport::LogCapture log;
    Edition::listModFiles(top, "", files);
    // The number alone is checked: which file is left out depends on the order in which the folder
    // is listed.
    EXPECT_EQ(files.size(), Edition::kMaxFiles);
    EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace

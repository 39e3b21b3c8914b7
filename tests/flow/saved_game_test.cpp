// Saved games: the snapshot's layout at fixed offsets, a round trip of a
// random game, the scrambled fields, the timers across processes, refused
// files that change nothing, and what a save charges to the profile.
#include "flow/saved_game.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/game.h"
#include "flow/bonus_stage.h"
#include "flow/game_over.h"
#include "game/game_state.h"
#include "flow/game_screen.h"
#include "flow/promotion.h"
#include "flow/shop.h"
#include "play/enemy.h"
#include "play/hits.h"
#include "play/hud.h"
#include "play/level.h"
#include "play/player.h"
#include "play/shots.h"
#include "play/visitors.h"
#include "records/profiles.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/random.h"
#include "resources/settings.h"
#include "support/test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Random bytes below 0x7F: every float made of them is finite.
void randomBytes(void* at, size_t n) {
    auto* p = static_cast<uint8_t*>(at);
    // The upper bound is exclusive. The top byte of a float is then at most 0x7E and the next has
    // its high bit clear, so the exponent stays at 0xFC or below, short of the 0xFF of infinities
    // and NaNs.
    for (size_t i = 0; i < n; ++i) p[i] = uint8_t(RandomInt(0, 0x7F));
}

void flipBytes(void* at, size_t n) {
    auto* p = static_cast<uint8_t*>(at);
    // XOR with 1 leaves no byte as it was, so a field that is not restored stands out. Pointers in
    // the range are altered too and may afterwards only be compared, not followed.
    for (size_t i = 0; i < n; ++i) p[i] ^= 0x01;
}

int32_t i32At(const Bytes& b, size_t at) {
    int32_t v;
    // Copied and not cast, since a byte buffer gives no promise of alignment for an int.
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
void putI32(Bytes& b, size_t at, int32_t v) { std::memcpy(b.data() + at, &v, 4); }

Bytes deflate(const Bytes& raw) {
    // compressBound gives the worst case, and compress2 then replaces size with the bytes really
    // written, to which the buffer is cut.
    uLongf size = compressBound(uLong(raw.size()));
    Bytes out(size);
    compress2(out.data(), &size, raw.data(), uLong(raw.size()), 6);
    out.resize(size);
    return out;
}

// Float bit patterns as a poke writes them.
constexpr int32_t kNaN = 0x7FC00000;
constexpr int32_t kInfinity = 0x7F800000;
constexpr int32_t kMinusInfinity = int32_t(0xFF800000u);
// The sign bit makes this negative as an integer, so a check that only looks for large positive
// patterns would miss it.
constexpr int32_t kNegativeNaN = int32_t(0xFFC00001u);
constexpr int32_t kFloat64 = 0x42800000;
constexpr int32_t kFloatMinus1 = int32_t(0xBF800000);
constexpr int32_t kFloat9 = 0x41100000;
constexpr int32_t kFloat11 = 0x41300000;
constexpr int32_t kFloat1e7 = 0x4B189680;
constexpr int32_t kFloatMinus1e7 = int32_t(0xCB189680);

// A 16-byte head, then four players of 1240 bytes, which end at 4976, where the enemies start. The
// second player's money is at 16 + 1240 + 172 = 1428.
constexpr size_t player(int slot, size_t field) { return 16 + 1240 * size_t(slot) + field; }
constexpr size_t enemy(int table, int e, size_t field) {
    // A table is 150 enemies of 936 bytes, which makes 140400. Four tables end at 566576, where
    // the level records begin.
    return 4976 + 140400 * size_t(table) + 936 * size_t(e) + field;
}

// Saves go to a temporary data folder and are charged to profile 0. snapshot() and restore() work
// on the bare image in memory, while save() and load() add the file, the profile entries and the
// clock, so the tests choose the layer they need.
struct SavedGame : ::testing::Test {
    TestSupport::TempDir data;
    // Declared after the folder because it uses its path; on the way out the variable is put back
    // before the folder goes.
    TestSupport::EnvGuard env{"KORVANTH_DATA", data.path().c_str()};
    Graphic shipA, shipB;
    HitMask maskA, maskB;

    void SetUp() override {
        // Drops a data folder remembered from before, so that the variable set by the guard takes
        // effect.
        Settings::forgetBaseDataDir();
        Settings::setDefaults();
        // A fixed seed gives the random game of the round trip the same contents in each run.
        RandomSeed(4242);
        Game::now = 500000;
        Game::mode = Game::Mode::Single;
        Game::savedMode = -1;
        Game::current = 0;
        Game::hiscoreTable = 1;
        Game::phase = Game::Phase::Shop;
        Shop::player = Promotion::promoted = Specials::memoryPlayer = Hud::stormPlayer = 0;
        // With both flags set a save is charged to the profile. The charging test clears them for
        // the free one.
        Shop::left = true;
        Game::overviewClosed = true;
        Gameplay::perfectStep = 0;
        Level::sideShipLevelL = Level::sideShipLevelR = -1;
        Game::difficulty = Game::difficultyFor(1);
        for (Player& p : Game::players) p = Player{};
        for (auto& t : Enemies::enemies)
            for (Enemy& e : t) e = Enemy{};
        for (int i = 0; i < 2; ++i) {
            Player& p = Game::players[i];
            p.lives = 3;
            p.level = 12;
            p.memoryColumns = p.memoryRows = 4;
            // Selects the factors that hide lives, armour and gems in the file.
            p.saveScrambleRow = 2;
        }
        for (int64_t& m : Game::scoreMultiplier) m = 1;
        Gfx::fighter1 = &shipA;
        Gfx::fighter2 = &shipB;
        Gfx::fighter1Hitmask = &maskA;
        Gfx::fighter2Hitmask = &maskB;
        // The slot is chosen first, then the block is opened, changed and stored, so the five
        // saves are in the profile when a test begins.
        ProfileSlot::current = 0;
        Profiles::open(0);
        Profiles::intAt(Profiles::Block::savesLeft) = 5;
        Profiles::int64At(Profiles::Block::pendingSaveId) = 0;
        Profiles::store(0);
    }
    void TearDown() override {
        Gfx::fighter1 = Gfx::fighter2 = nullptr;
        Gfx::fighter1Hitmask = Gfx::fighter2Hitmask = nullptr;
        ProfileSlot::current = -1;
        // The folder is about to be deleted, so its remembered path must not outlive the test.
        Settings::forgetBaseDataDir();
    }
    static int32_t profileInt(uint32_t key) {
        // Opened anew for each read and copied out before close(), so a test sees the stored
        // profile and not a block left open.
        Profiles::open(0);
        int32_t v = Profiles::intAt(key);
        Profiles::close();
        return v;
    }
    static int64_t profileInt64(uint32_t key) {
        Profiles::open(0);
        int64_t v = Profiles::int64At(key);
        Profiles::close();
        return v;
    }
    std::string saveFile() const { return SaveGame::file(0); }
};

TEST_F(SavedGame, GoldenOffsets) {
    // The fields get values that differ from one another, so a field written at a neighbour's
    // offset shows up as a wrong number.
    Player& one = Game::players[0];
    one.armour = 2;
    one.gems = 10;
    one.weapon = 4;
    one.score = 123456789012;
    Game::players[1].money = 777;
    Enemies::enemies[2][5].state = Enemies::State::Diving;
    Enemies::enemies[2][5].points = -5;
    Level::records[7].money = 4321;
    Level::records[7].seconds = 99;
    Game::current = 1;
    Game::mode = Game::Mode::Turns;
    Settings::setInt(Settings::difficulty, 3);
    ASSERT_TRUE(SaveGame::save(0));
    Bytes image;
    ASSERT_TRUE(SaveGame::unpack(TestSupport::readFile(saveFile()).data(),
                                 TestSupport::readFile(saveFile()).size(), image));
    ASSERT_EQ(image.size(), 694808u);
    // Row 2 gives each hidden field its own factor and addend: lives 3 * 5 + 64 = 79, armour 2 * 9
    // + 3301 = 3319, gems 10 * 7 + 451 = 521. The row itself stays plain, since reading needs it
    // to undo the others.
    const struct {
        const char* what;
        size_t at;
        int size;
        int64_t value;
    } golden[] = {
        {"magic", 0, 8, 0x594453},
        {"lives, scrambled with row 2", player(0, 104), 4, 3 * 5 + 64},
        {"armour, scrambled", player(0, 256), 4, 2 * 9 + 3301},
        {"gems, scrambled", player(0, 188), 4, 10 * 7 + 451},
        {"scramble row, plain", player(0, 472), 4, 2},
        {"weapon", player(0, 332), 2, 4},
        {"score", player(0, 120), 8, 123456789012},
        {"second player's money", player(1, 172), 4, 777},
        {"second player's level", player(1, 212), 4, 12},
        {"no pointers stored", player(0, 32), 8, 0},
        {"enemy state", enemy(2, 5, 172), 4, Enemies::State::Diving},
        {"enemy points", enemy(2, 5, 368), 8, -5},
        {"level record money", 566576 + 32 * 7 + 8, 4, 4321},
        {"level record seconds", 566576 + 32 * 7 + 27, 1, 99},
        {"current player", 694632, 4, 1},
        {"end marker", 694652, 4, 12345},
        {"written constant 1.0", 694660, 4, 0x3F800000},
        {"written constant 12.0", 694668, 4, 0x41400000},
        {"written constant 16.0", 694704, 4, 0x41800000},
        {"written constant 10.0", 694708, 4, 0x41200000},
        {"mode", 694784, 4, Game::Mode::Turns},
        {"saved mode", 694788, 4, -1},
        {"difficulty setting", 694796, 4, 3},
    };
    for (const auto& g : golden) {
        int64_t v = 0;
        // Only the low bytes of a zeroed 64-bit value are filled, which relies on a little-endian
        // machine.
        std::memcpy(&v, image.data() + g.at, size_t(g.size));
        // A 4-byte -1 first reads as 4294967295; bit 31 is set, so 2^32 is taken off and -1
        // remains. Fields of 8 bytes carry their sign already.
        if (g.size < 8 && (v >> (8 * g.size - 1)) & 1) v -= int64_t(1) << (8 * g.size);  // sign
        EXPECT_EQ(v, g.value) << g.what;
    }
    EXPECT_EQ(Game::players[0].lives, 3);  // the live game is not scrambled
}

TEST_F(SavedGame, ScrambleRowOutsideItsTableStoresPlain) {
    // Values past the end, below zero and far outside, none of which may be used as an index.
    for (int row : {10, -1, 1000}) {
        SCOPED_TRACE(row);
        Player& p = Game::players[0];
        p.saveScrambleRow = row;
        p.lives = 4;
        p.armour = 1;
        p.gems = 33;
        const Bytes image = SaveGame::snapshot();
        EXPECT_EQ(i32At(image, player(0, 104)), 4);
        EXPECT_EQ(i32At(image, player(0, 256)), 1);
        EXPECT_EQ(i32At(image, player(0, 188)), 33);
        // The row is stored unchanged, so reading meets the same value outside the table and can
        // take the fields as plain.
        EXPECT_EQ(i32At(image, player(0, 472)), row);
    }
}

TEST_F(SavedGame, RoundTripOfARandomGameKeepsEveryFieldAndThePointers) {
    // The file holds timers relative to the clock. At 0 there is nothing to subtract, so random
    // timers come back as they were.
    Game::now = 0;  // relative timers equal their absolute values
    randomBytes(Game::players, sizeof Game::players);
    randomBytes(Enemies::enemies, sizeof Enemies::enemies);
    randomBytes(Level::records, sizeof Level::records);
    randomBytes(&Game::difficulty, sizeof Game::difficulty);
    for (Player& p : Game::players) {
        // From here on, random values are pulled back into the ranges a restore accepts; rank 33,
        // for one, would be refused. The upper bound is exclusive, so 32 is the highest drawn.
        p.rank = p.highestRank = RandomInt(0, 33);
        p.weapon = int16_t(RandomInt(0, 10));
        p.memoryColumns = RandomInt(4, 9);
        p.memoryRows = RandomInt(4, 9);
        p.lives = RandomInt(0, 100);
        p.armour = RandomInt(0, 3);
        p.gems = RandomInt(0, 1000);
        // -1 and 10 lie outside the table, so a player here may be stored scrambled or plain.
        p.saveScrambleRow = RandomInt(-1, 11);
        p.rankMarks = float(RandomInt(0, 64));
        p.malfunctionAliens = RandomFloat(0, 8);
        p.malfunctionToughness = RandomInt(0, 76);
        p.bank = RandomFloat(0, 10);
        p.hurryUpInterval = RandomInt(0, 60000);
    }
    Game::difficulty.dropOdds = RandomFloat(1, 60);
    for (auto& t : Enemies::enemies)
        for (Enemy& e : t) {
            e.pattern = RandomInt(0, 50);
            e.x = RandomFloat(-500, 1300);
            e.y = RandomFloat(-500, 1100);
            e.frame = RandomFloat(0, 30);
        }
    // Values unlike those set by SetUp, so a global left out of the file would not pass by chance.
    Game::current = 1;
    Shop::player = 1;
    Promotion::promoted = 2;
    Specials::memoryPlayer = 3;
    Hud::stormPlayer = 1;
    Game::mode = Game::Mode::Together;
    Game::hiscoreTable = 4;
    Gameplay::perfectStep = 7;
    Level::number = 77;
    Level::sideShipLevelL = 12;
    Level::fastShots = true;
    Shots::shotCount = 9876;
    Hits::hitCount = 5432;
    Enemies::rareAlienLevel = 66;
    Settings::setInt(Settings::difficulty, 2);
    ASSERT_TRUE(SaveGame::save(0));
    Bytes file = TestSupport::readFile(saveFile());
    Bytes saved;
    ASSERT_TRUE(SaveGame::unpack(file.data(), file.size(), saved));

    // A different game in every byte, then the snapshot laid over it.
    Player before[4];
    // The raw bytes are kept because the pointers among them are random patterns, good only for
    // comparing.
    std::memcpy(before, Game::players, sizeof before);
    flipBytes(Game::players, sizeof Game::players);
    flipBytes(Enemies::enemies, sizeof Enemies::enemies);
    flipBytes(Level::records, sizeof Level::records);
    flipBytes(&Game::difficulty, sizeof Game::difficulty);
    Level::number = 5;
    Game::current = 0;
    Game::mode = Game::Mode::Single;
    Shots::shotCount = Hits::hitCount = 0;
    Player flipped[4];
    std::memcpy(flipped, Game::players, sizeof flipped);
    // The last enemy of the last table, like record 3999 below: a wrong stride or count would show
    // most clearly there.
    Enemy flippedEnemy = Enemies::enemies[3][149];
    const uint8_t flippedTail = Level::records[3999].unused[3];
    const float flippedSpeed = Game::difficulty.gameSpeed;
    ASSERT_TRUE(SaveGame::restore(saved));

    // Every stored field came back: the state gives the same snapshot again.
    const Bytes again = SaveGame::snapshot();
    size_t firstDiff = 0;
    while (firstDiff < saved.size() && saved[firstDiff] == again[firstDiff]) ++firstDiff;
    // The index of the first difference says more than a dump of two images of 694808 bytes.
    EXPECT_EQ(firstDiff, saved.size()) << "first difference at byte " << firstDiff;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Game::players[i].lives, before[i].lives);
        EXPECT_EQ(Game::players[i].gems, before[i].gems);
        // Pointers are not in the file, so restoring must leave those of the running game, here
        // the flipped ones.
        EXPECT_EQ(Game::players[i].sprite, flipped[i].sprite);
        EXPECT_EQ(Game::players[i].hitmask, flipped[i].hitmask);
    }
    const Enemy& e = Enemies::enemies[3][149];
    EXPECT_EQ(e.sheet, flippedEnemy.sheet);
    EXPECT_EQ(e.previousMaskSheet, flippedEnemy.previousMaskSheet);
    EXPECT_EQ(e.hitmask, flippedEnemy.hitmask);
    EXPECT_EQ(e.shotCooldown, flippedEnemy.shotCooldown);  // not in the file
    EXPECT_EQ(Level::records[3999].unused[3], flippedTail);
    // Also not taken from the image. load() works it out again from the saved difficulty and
    // level.
    EXPECT_EQ(Game::difficulty.gameSpeed, flippedSpeed);
    EXPECT_EQ(Game::current, 1);
    EXPECT_EQ(Game::mode, Game::Mode::Together);
    EXPECT_EQ(Level::number, 77);
    EXPECT_EQ(Shots::shotCount, 9876);
    EXPECT_EQ(Promotion::promoted, 2);
    EXPECT_EQ(Specials::memoryPlayer, 3);
}

TEST_F(SavedGame, ResumedTimersRunOnWithTheirMultiplier) {
    // With both timers running the higher multiplier counts: 5, not 2 and not 10.
    const struct {
        bool times2, times5;
        int64_t multiplier;
    } cases[] = {{true, false, 2}, {false, true, 5}, {true, true, 5}, {false, false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.multiplier);
        SetUp();
        Player& p = Game::players[0];
        p.times2Until = c.times2 ? Game::now + 3000 : 0;
        p.times5Until = c.times5 ? Game::now + 4000 : 0;
        p.shieldUntil = Game::now + 1500;
        // Unlike the shield and the multipliers, this timer is dropped and comes back as 0, as
        // does the second player's drunkUntil.
        p.scoopUntil = Game::now + 900000;  // a deadline of the old clock
        p.hurryUpInterval = 20000;
        p.hurryUpAt = Game::now + 100;
        Game::players[1].drunkUntil = Game::now + 5000;
        ASSERT_TRUE(SaveGame::save(0));
        EXPECT_EQ(p.shieldUntil, Game::now + 1500);  // saving leaves the game as it was
        // Read before loading, which clears the pending id and moves it to the list of loaded
        // ones.
        const int64_t id = profileInt64(Profiles::Block::pendingSaveId);
        EXPECT_NE(id, 0);

        // The next process: another clock.
        for (Player& q : Game::players) q = Player{};
        // The new clock is far behind the old. The remaining time counts: 503000 - 500000 = 3000,
        // so the deadline becomes 20000 + 3000 = 23000.
        Game::now = 20000;
        SaveGame::load(0);
        const Player& r = Game::players[0];
        EXPECT_EQ(r.times2Until, c.times2 ? 23000 : 0);
        EXPECT_EQ(r.times5Until, c.times5 ? 24000 : 0);
        EXPECT_EQ(r.shieldUntil, 21500);
        EXPECT_EQ(Game::scoreMultiplier[0], c.multiplier);
        EXPECT_EQ(r.scoopUntil, 0);
        // Starts over with the full interval, 20000 + 20000, and not with the 100 ms that were
        // left.
        EXPECT_EQ(r.hurryUpAt, 40000);
        EXPECT_EQ(Game::players[1].drunkUntil, 0);
        // The pictures come from the globals of the running process, since the file has no
        // pointers.
        EXPECT_EQ(r.sprite, &shipA);
        EXPECT_EQ(Game::players[1].hitmask, &maskB);
        EXPECT_EQ(r.maskWidth, 440);
        EXPECT_FALSE(TestSupport::fileExists(saveFile()));  // resumed once only
        EXPECT_EQ(profileInt64(Profiles::Block::pendingSaveId), 0);
        // The ids take 8 bytes each, so this is entry 49 of the list, counted from 0.
        EXPECT_EQ(profileInt64(Profiles::Block::loadedSaveIds + 8 * 49), id);
    }
}

TEST_F(SavedGame, ResumeGoesOnAtTheSavedDifficulty) {
    Player& p = Game::players[0];
    p.level = 250;  // two century steps taken, at 101 and 201
    p.centuryStepDone = 1;
    p.gameSpeed = 90;
    Game::difficulty = Game::difficultyFor(3);
    // Two values are then moved away from this difficulty's own, so they can come back only from
    // the file and not from difficultyFor(3).
    Game::difficulty.attackChanceShift = -100;
    Game::difficulty.bulletSpeed = 9.5f;
    Settings::setInt(Settings::difficulty, 3);
    ASSERT_TRUE(SaveGame::save(0));

    Settings::setInt(Settings::difficulty, 0);
    Game::difficulty = Game::difficultyFor(0);
    // Cleared so that the bonus checked below must have been set by the load.
    Level::hitPointBonus = 0;
    SaveGame::load(0);
    EXPECT_EQ(Settings::getInt(Settings::difficulty), 3);
    EXPECT_EQ(Settings::getInt(Settings::gameSpeed), 80);
    EXPECT_EQ(Game::difficulty.attackChanceShift, -100);
    EXPECT_FLOAT_EQ(Game::difficulty.bulletSpeed, 9.5f);
    // The game speed is rebuilt from the saved level: 0.24 is what the two century steps add
    // together. The two hit point bonuses below are rebuilt in the same way.
    EXPECT_FLOAT_EQ(Game::difficulty.gameSpeed, Game::difficultyFor(3).gameSpeed + 0.24f);
    EXPECT_EQ(Level::hitPointBonus, 2.0f);
    EXPECT_EQ(Level::specialHitPointBonus, 10.0f);
    // The player's own speed is kept as saved, apart from the setting, which stays at 80.
    EXPECT_EQ(Game::players[0].gameSpeed, 90);
}

TEST_F(SavedGame, RefusedFilesChangeNothing) {
    ASSERT_TRUE(SaveGame::save(0));
    const Bytes good = TestSupport::readFile(saveFile());
    Bytes image;
    ASSERT_TRUE(SaveGame::unpack(good.data(), good.size(), image));
    // One value is changed in a good image, which is then packed again. The stream stays valid, so
    // only the check of that value can refuse the file.
    auto poked = [&](size_t at, int32_t v) {
        Bytes b = image;
        putI32(b, at, v);
        return deflate(b);
    };
    // The weapon takes two bytes; a 4-byte write would also change the field after it.
    auto pokedShort = [&](size_t at, int16_t v) {
        Bytes b = image;
        std::memcpy(b.data() + at, &v, 2);
        return deflate(b);
    };
    // One byte off in either direction, so the size has to match exactly.
    Bytes shorter(image.begin(), image.end() - 1), longer = image;
    longer.push_back(0);
    Bytes trailing = good;
    trailing.push_back(0);
    // A flipped byte can leave the stream meaning the same (a match's
    // distance changed within a run of zeros, say), and the save holds a
    // time, so the byte flipped is the first from the middle that damages it.
    Bytes damaged, inflated;
    for (size_t at = good.size() / 2; at < good.size(); ++at) {
        damaged = good;
        damaged[at] ^= 0xFF;
        // Stops at the first position where the damage is noticed, and damaged then holds that
        // version.
        if (!SaveGame::unpack(damaged.data(), damaged.size(), inflated)) break;
    }
    // Many rows use the first value outside a range: rank 33, weapon 10, pattern 50 and toughness
    // 76 fail, while the round trip passes with values just below. The rows reach into different
    // players, enemies and tables, so checking only the first would not do.
    const struct {
        const char* what;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"not zlib", Bytes(1000, 'x')},
        {"damaged stream", damaged},
        {"bytes after the stream", trailing},
        {"short", deflate(shorter)},
        {"long", deflate(longer)},
        {"wrong magic", poked(0, 0x594454)},
        {"no end marker", poked(694652, 12346)},
        {"current player", poked(694632, 4)},
        {"shop player", poked(694636, -1)},
        {"promoted player", poked(694640, 7)},
        {"memory player", poked(694644, 4)},
        {"storm player", poked(694648, 100)},
        {"mode", poked(694784, 7)},
        {"difficulty", poked(694796, 4)},
        {"hall-of-fame table", poked(694792, 6)},
        {"side-ship level", poked(694592, -2)},
        {"board columns", poked(player(1, 380), 9)},
        {"board rows", poked(player(0, 384), -1)},
        {"rank", poked(player(2, 176), 33)},
        {"weapon", pokedShort(player(0, 332), 10)},
        {"attack pattern", poked(enemy(3, 149, 176), 50)},
        {"perfect ladder step", poked(694772, 10)},
        {"perfect ladder step below", poked(694772, -1)},
        {"drop odds no number", poked(694628, kNaN)},
        {"drop odds infinite", poked(694628, kInfinity)},
        {"rank marks", poked(player(0, 196), kFloat64)},
        {"rank marks negative", poked(player(1, 196), kFloatMinus1)},
        {"malfunction aliens", poked(player(0, 368), kFloat9)},
        {"malfunction aliens no number", poked(player(0, 368), kNaN)},
        {"toughness", poked(player(0, 372), 76)},
        {"toughness negative", poked(player(0, 372), -1)},
        {"bank", poked(player(0, 24), kFloat11)},
        {"bank no number", poked(player(3, 24), kNaN)},
        {"hurry-up interval", poked(player(0, 676), INT32_MAX)},
        {"hurry-up interval negative", poked(player(0, 676), -5)},
        {"enemy x", poked(enemy(0, 3, 8), kFloat1e7)},
        {"enemy x no number", poked(enemy(1, 0, 8), kNaN)},
        {"enemy frame", poked(enemy(2, 7, 248), kInfinity)},
        {"enemy frame far", poked(enemy(2, 7, 248), kFloatMinus1e7)},
        {"any float no number", poked(enemy(0, 10, 12), kNaN)},     // its y
        {"a player's float no number", poked(player(0, 4), kNaN)},  // x
        {"an enemy's last float infinite",
         poked(enemy(3, 149, 928), kMinusInfinity)},  // its sparkle timer
        {"a no-number with its sign bit", poked(enemy(1, 2, 12), kNegativeNaN)},
    };
    Player& p = Game::players[0];
    // The live game now differs from the saved one, which has 3 lives, so even a partly applied
    // file would be seen.
    p.lives = 2;
    p.times2Until = Game::now + 1000;
    Game::players[1].rank = 7;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(TestSupport::writeFile(saveFile(), c.file));
        // Taken before the load, so the comparison covers the whole stored state and not just the
        // two fields named below.
        const Bytes live = SaveGame::snapshot();
        EXPECT_FALSE(SaveGame::exists(0));
        SaveGame::load(0);
        EXPECT_EQ(SaveGame::snapshot(), live);
        EXPECT_EQ(p.lives, 2);
        EXPECT_EQ(p.times2Until, Game::now + 1000);
        EXPECT_TRUE(TestSupport::fileExists(saveFile()));  // kept, as it was
        EXPECT_EQ(TestSupport::readFile(saveFile()), c.file);
    }
    // The same name with the good bytes is accepted again, so the refusals came from the contents.
    ASSERT_TRUE(TestSupport::writeFile(saveFile(), good));
    EXPECT_TRUE(SaveGame::exists(0));
    EXPECT_FALSE(SaveGame::exists(1));  // no file
    EXPECT_FALSE(SaveGame::exists(-1));
}

TEST_F(SavedGame, ASaveIsChargedOnlyOnceItIsOnTheDisk) {
    // The first shop visit of a game resumed from the overview is free.
    Shop::left = false;
    Game::overviewClosed = false;
    ASSERT_TRUE(SaveGame::save(0));
    // The free save costs nothing but still gets an id, so it can be resumed like a paid one.
    EXPECT_EQ(profileInt(Profiles::Block::savesLeft), 5);
    const int64_t first = profileInt64(Profiles::Block::pendingSaveId);
    EXPECT_NE(first, 0);
    Shop::left = true;
    ASSERT_TRUE(SaveGame::save(0));
    EXPECT_EQ(profileInt(Profiles::Block::savesLeft), 4);
    // A new id for each save, which replaces the earlier one as pending.
    const int64_t second = profileInt64(Profiles::Block::pendingSaveId);
    EXPECT_NE(second, first);

    // A folder where the file should go: the write fails.
    std::remove(saveFile().c_str());
    // The old file had to be removed first, since a folder cannot be made under a name in use.
    ASSERT_TRUE(SDL_CreateDirectory(saveFile().c_str()));
    Game::players[0].times2Until = Game::now + 2000;
    const Bytes live = SaveGame::snapshot();
    EXPECT_FALSE(SaveGame::save(0));
    EXPECT_EQ(profileInt(Profiles::Block::savesLeft), 4);
    // The pending id is still that of the last save that succeeded, and no save was taken from the
    // four left.
    EXPECT_EQ(profileInt64(Profiles::Block::pendingSaveId), second);
    // Timers are stored as remaining time. A failed save that left them converted in the live game
    // would show 2000 here.
    EXPECT_EQ(Game::players[0].times2Until, Game::now + 2000);
    EXPECT_EQ(SaveGame::snapshot(), live);
    EXPECT_FALSE(SaveGame::save(-1));
}

}  // namespace

namespace {

TEST_F(SavedGame, SideShipsComeBackWithTheLevelsPicturesOnlyUnderTheAlienLock) {
    Graphic sheet, mask;
    HitMask hits;
    // Entry 2 belongs to alienKind 3: the kinds count from 1 and the table from 0.
    Level::aliens[2].sheet = &sheet;
    Level::aliens[2].maskSheet = &mask;
    Level::aliens[2].hitmask = &hits;
    Level::aliens[2].stride = 576;
    Level::aliens[2].height = 96;
    for (bool lock : {true, false}) {
        SCOPED_TRACE(lock);
        Player& p = Game::players[0];
        p.alienLock = lock;
        p.sideShipRight = 1;
        p.sideShipRightIndex = 7;
        // A table holds 150 enemies, so 900 must not be followed.
        p.sideShipLeftIndex = 900;  // out of the table: left alone
        Enemy& side = Enemies::enemies[0][7];
        side.active = 1;
        side.state = Enemies::State::SideShip;
        side.alienKind = 3;
        // Zeroed so that the 576 expected under the lock can come only from the level's entry.
        side.maskStride = side.maskHeight = 0;
        ASSERT_TRUE(SaveGame::save(0));
        // Cleared after saving, because loading keeps live pointers and would otherwise appear to
        // have set them.
        side.sheet = side.maskSheet = nullptr;
        side.hitmask = nullptr;
        SaveGame::load(0);
        const Enemy& back = Enemies::enemies[0][7];
        EXPECT_EQ(back.sheet, lock ? &sheet : nullptr);
        EXPECT_EQ(back.maskSheet, lock ? &mask : nullptr);
        EXPECT_EQ(back.hitmask, lock ? &hits : nullptr);
        EXPECT_EQ(back.maskStride, lock ? 576 : 0);
        // Without the lock the ship is given up: its flag is cleared and its pictures stay null.
        EXPECT_EQ(Game::players[0].sideShipRight, lock ? 1 : 0);
    }
    // The entry points at locals of this test, so it is emptied before they go out of scope.
    Level::aliens[2] = Level::AlienGraphics{};
}

}  // namespace

// Real saves: the auto-play pilot flies games on the generated install and
// the game's own save writes them at a few moments (an early level, enemies
// in formation under fire, the shop, a bonus stage, a game of two players, a
// time trial), and a load must take each one. The same saves are the
// saved-game fuzz target's seeds: with KORVANTH_WRITE_SEEDS naming a folder,
// the test writes them there in both of the target's forms (see
// tests/fuzz/saved_game_fuzz.cpp):
//   KORVANTH_WRITE_SEEDS=tests/fuzz/seeds/saved_game build/release/tests/test_app
//     --gtest_filter='SavedGameSeeds.*'
// The pilot, the clocks and the generator are seeded, so every run writes
// the same bytes.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/game.h"
#include "app/load_edition.h"
#include "flow/debug_keys.h"
#include "flow/demo_ai.h"
#include "flow/game_phases.h"
#include "flow/saved_game.h"
#include "play/enemy.h"
#include "play/level.h"
#include "play/player.h"
#include "records/profiles.h"
#include "resources/byte_io.h"
#include "resources/graphic.h"
#include "resources/layers.h"
#include "resources/pac.h"
#include "resources/random.h"
#include "resources/settings.h"
#include "support/test_support.h"

// The game's own compressor, which save uses (the stb library carries it).
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int data_len, int* out_len,
                                             int quality);

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kFrameMs = 17;
constexpr size_t kGameIdAt = 8;
// A save's id comes from the wall clock; the seeds carry this one instead.
constexpr int64_t kSeedGameId = 0x5345454400000001;

// The snapshot the fuzz target lays patch lists over: all zero but the
// magic and the end marker (an image load accepts).
Bytes patchBase() {
    Bytes image(SaveGame::kSnapshotSize, 0);
    const int64_t magic = 0x594453;
    std::memcpy(image.data(), &magic, 8);
    std::memcpy(image.data() + SaveGame::kEndMarkerAt, &SaveGame::kEndMarker, 4);
    return image;
}

// The fuzz target's patch form: a first byte 1, then for each stretch that
// differs from the base its u32 offset, u16 length and bytes. Stretches
// closer than a patch's header are joined.
Bytes patchList(const Bytes& image) {
    const Bytes base = patchBase();
    Bytes out;
    ByteAppender list(out);
    list.u8(1);
    size_t at = 0;
    while (at < image.size()) {
        if (image[at] == base[at]) {
            ++at;
            continue;
        }
        size_t end = at + 1;
        for (size_t i = end; i < image.size() && i < end + 6 && i - at < 0xFFFF; ++i)
            if (image[i] != base[i]) end = i + 1;
        list.u32(uint32_t(at));
        list.u16(uint16_t(end - at));
        list.bytes(image.data() + at, end - at);
        at = end;
    }
    return out;
}

// The patches laid over the base, as the fuzz target does.
Bytes laidOver(const Bytes& patches) {
    Bytes image = patchBase();
    ByteReader in(patches.data(), patches.size());
    in.skip(1);
    while (in.remaining() >= 6) {
        const uint32_t at = in.u32();
        const uint16_t n = in.u16();
        if (!in.fits(in.pos(), n) || at + n > image.size()) return {};
        in.bytes(image.data() + at, n);
    }
    return image;
}

// The fuzz target's file form: a first byte 0, then a save file's bytes.
Bytes fileForm(Bytes& image) {
    int size = 0;
    unsigned char* packed = stbi_zlib_compress(image.data(), int(image.size()), &size, 8);
    Bytes out;
    ByteAppender file(out);
    file.u8(0);
    if (packed) file.bytes(packed, size_t(size));
    std::free(packed);
    return out;
}

int64_t playClock() { return Game::now; }

struct SavedGameSeeds : ::testing::Test {
    TestSupport::TempDir data;
    TestSupport::EnvGuard env{"KORVANTH_DATA", data.path().c_str()};
    Pac pac;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    int64_t (*clock)() = nullptr;
    const char* seedFolder = std::getenv("KORVANTH_WRITE_SEEDS");

    void SetUp() override {
        Settings::forgetBaseDataDir();
        ASSERT_TRUE(pac.open(TestSupport::gamedataPack()));
        char arg0[] = "seeds", arg1[] = "--test";
        char* argv[] = {arg0, arg1, nullptr};
        DebugSwitches::readArguments(2, argv);
        surface = SDL_CreateSurface(800, 600, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        renderer = SDL_CreateSoftwareRenderer(surface);
        Graphic::useRenderer(renderer);
        Settings::setDefaults();
        Game::pac = &pac;
        ASSERT_TRUE(LoadEdition(pac));
        ProfileSlot::current = 0;
        Profiles::open(0);
        Profiles::intAt(Profiles::Block::savesLeft) = 5;
        Profiles::store(0);
        clock = Gameplay::playClockNow;
        Gameplay::playClockNow = playClock;
    }
    void TearDown() override {
        DiscardLayers(true);
        Game::demo = false;
        Gameplay::playClockNow = clock;
        Game::pac = nullptr;
        Graphic::useRenderer(nullptr);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_DestroySurface(surface);
        ProfileSlot::current = -1;
        Profiles::reset();
        Settings::forgetBaseDataDir();
    }

    // The pilot starts a game of the mode on a seeded generator and clock.
    static void startGame(int mode, uint32_t seed) {
        RandomSeed(seed);
        DemoAI::seed(seed + 1);
        Game::now = 1000000;
        Game::mode = mode;
        Game::demo = true;
        Gameplay::StartGame(false);
    }

    // Runs frames as the frame driver does until moment() holds; false when
    // it did not within the frames given.
    static bool playUntil(int frames, const std::function<bool()>& moment) {
        for (int frame = 0; frame < frames; ++frame) {
            Game::speedScale = Game::difficulty.gameSpeed;
            DemoAI::adjustFrameStep();
            Game::now += kFrameMs;
            if (int(uint32_t(Game::now) - uint32_t(Game::inputBlockedUntil)) >= 0)
                Game::inputBlocked = false;
            if (!Gameplay::UpdatePhase()) return false;
            if (frame % 8 == 0 && Game::screen) {
                Game::screen();
                FlushAllLayers();
            } else {
                DiscardLayers(false);
            }
            if (moment()) return true;
        }
        return false;
    }

    // Saves the game as the shop does, checks that a load would take the
    // save (a real game is never refused), and writes its seeds when asked to.
    void saveAs(const char* name) {
        SCOPED_TRACE(name);
        // The save's id draws from the generator as often as the wall clock
        // says; the play goes on from the generator as it was.
        uint32_t random[5];
        RandomGetState(random);
        ASSERT_TRUE(SaveGame::save(0));
        RandomSetState(random);
        const Bytes file = TestSupport::readFile(SaveGame::file(0));
        Bytes image;
        ASSERT_TRUE(SaveGame::unpack(file.data(), file.size(), image));
        EXPECT_TRUE(SaveGame::exists(0));
        if (!seedFolder) return;
        std::memcpy(image.data() + kGameIdAt, &kSeedGameId, 8);
        const std::string stem = std::string(seedFolder) + "/save_" + name;
        const Bytes patches = patchList(image);
        ASSERT_TRUE(laidOver(patches) == image);
        EXPECT_TRUE(TestSupport::writeFile(stem + ".patches", patches));
        EXPECT_TRUE(TestSupport::writeFile(stem + ".file", fileForm(image)));
    }
};

int activeIn(int table, int state) {
    int n = 0;
    for (const Enemy& e : Enemies::enemies[table]) n += e.active && e.state == state;
    return n;
}

TEST_F(SavedGameSeeds, ALoadTakesEverySaveOfARealGame) {
    startGame(Game::Mode::Single, 77);
    const Player& p = Game::players[0];
    ASSERT_TRUE(playUntil(2000, [] {
        return Game::phase == Game::Phase::Playing && activeIn(0, Enemies::State::Entering) >= 5;
    }));
    saveAs("early");
    ASSERT_TRUE(playUntil(12000, [&] {
        return Game::phase == Game::Phase::Playing && activeIn(0, Enemies::State::Formation) >= 6 &&
               p.shotsInFlight > 0;
    }));
    saveAs("formation");
    ASSERT_TRUE(playUntil(20000, [] { return Game::phase == Game::Phase::Shop; }));
    saveAs("shop");
    ASSERT_TRUE(playUntil(20000, [] {
        return Game::phase == Game::Phase::Playing && Level::current.type == Level::Bonus &&
               activeIn(0, Enemies::State::Entering) > 0;
    }));
    saveAs("bonus");

    startGame(Game::Mode::Together, 91);
    // Both ships fly against table 0.
    ASSERT_TRUE(playUntil(6000, [] {
        return Game::phase == Game::Phase::Playing && Game::players[0].level >= 2 &&
               Game::players[1].lives > 0 &&
               activeIn(0, Enemies::State::Entering) + activeIn(0, Enemies::State::Formation) >= 8;
    }));
    saveAs("two_players");

    startGame(Game::Mode::TimeTrial, 105);
    ASSERT_TRUE(playUntil(3000, [] {
        return Game::phase == Game::Phase::Playing && activeIn(0, Enemies::State::Entering) >= 5;
    }));
    saveAs("time_trial");
}

}  // namespace

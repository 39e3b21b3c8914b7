#pragma once
// The heads-up display tests' world: stand-in font sheets and interface
// pictures whose draws the blit layers' queue watcher records, the texts read
// back from those draws, and a single-player game at a known clock.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/game_state.h"
#include "game/profile_slot.h"
#include "play/hud.h"
#include "play/player.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/layers.h"
#include "resources/port_settings.h"
#include "support/queued_draws.h"

namespace HudFixture {

using Layers::Queued;
using TestSupport::QueuedDraws;

// One text as the glyphs of a font sheet were queued.
struct Drawn {
    int x, y, row;
    std::string text;
};

struct Pictures {
    Graphic medium, small, big, div, bonuses, ranks, meter;
    Graphic** slots[7] = {&Gfx::abcd3,   &Gfx::abcd2,  &Gfx::abcd4,       &Gfx::div,
                          &Gfx::bonuses, &Gfx::ranks3, &Gfx::meteormeter2};
    Graphic* saved[7];
    Pictures() {
        Graphic* mine[7] = {&medium, &small, &big, &div, &bonuses, &ranks, &meter};
        for (int i = 0; i < 7; ++i) {
            saved[i] = *slots[i];
            *slots[i] = mine[i];
        }
    }
    ~Pictures() {
        for (int i = 0; i < 7; ++i) *slots[i] = saved[i];
    }
};

inline char mediumChar(int cell) {
    if (cell < 10) return char('0' + cell);
    if (cell < 36) return char('A' + cell - 10);
    return cell == 36 ? '.' : cell == 41 ? ':' : '?';
}
inline char smallChar(int cell) {
    if (cell < 26) return char('A' + cell);
    if (cell < 36) return char('0' + cell - 26);
    return cell == 36 ? '.' : cell == 43 ? '$' : cell == 45 ? '-' : '?';
}
inline char bigChar(int cell) { return cell == 10 ? ':' : char('0' + cell); }

// Glyphs of one sheet read back into texts: a text goes on while each glyph
// sits one cell right of the one before on the same line.
inline std::vector<Drawn> textsOf(const Graphic* sheet, int cellW, char (*decode)(int)) {
    std::vector<Drawn> out;
    for (const Queued& q : QueuedDraws::of(sheet)) {
        const int x = (int)q.x1, y = (int)q.y1, row = (int)q.sy1;
        const char c = decode((int)q.sx1 / cellW);
        if (!out.empty() && out.back().y == y && out.back().row == row &&
            out.back().x + cellW * (int)out.back().text.size() == x) {
            out.back().text += c;
        } else {
            out.push_back({x, y, row, std::string(1, c)});
        }
    }
    return out;
}

class Drawing : public ::testing::Test {
protected:
    Pictures pics;
    QueuedDraws draws;

    void SetUp() override {
        std::memset(Game::players, 0, sizeof Game::players);
        Hud::reset();
        Hud::stormPlayer = 0;
        Hud::meteorMeterUntil = 0;
        Hud::meteorMeterY = 550.0f;
        Hud::meteorMeterIn = true;
        Hud::meteorMeterStep = 0.0f;
        Hud::meteorMeterValue = 0;
        Hud::timeTrialEndsAt = 0;
        PortSettings::parse("currency=USD\n");
        Game::mode = Game::Mode::Single;
        Game::phase = Game::Phase::Playing;
        Game::current = 0;
        Game::now = 100000;
        Game::hiscore = 0;
        Game::showDemo = false;
        Game::powerupSecondsMax = 60;
        Game::difficulty.shipSpeed = 3.0f;
        Game::difficulty.shipSpeedStep = 0.25f;
        for (int64_t& m : Game::scoreMultiplier) m = 1;
        ProfileSlot::current = -1;
        for (Player& p : Game::players) p.rank = 99;  // no insignia unless a test asks
        QueuedDraws::clear();
    }
    void TearDown() override {
        PortSettings::parse("currency=EUR\n");
        ProfileSlot::current = -1;
    }

    static Player& player(int slot = 0) { return Game::players[slot]; }
    std::vector<Drawn> medium() { return textsOf(&pics.medium, 12, mediumChar); }
    std::vector<Drawn> small() { return textsOf(&pics.small, 8, smallChar); }
    std::vector<Drawn> big() { return textsOf(&pics.big, 32, bigChar); }
    // Interface pieces taken from one source rectangle.
    std::vector<Queued> divAt(int sx, int sy) {
        std::vector<Queued> out;
        for (const Queued& q : QueuedDraws::of(&pics.div))
            if ((int)q.sx1 == sx && (int)q.sy1 == sy) out.push_back(q);
        return out;
    }
    // The money text of the last draw (small font, line 2).
    std::string money() {
        std::string last;
        for (const Drawn& d : small())
            if (d.y == 2) last = d.text;
        return last;
    }
    void column(int slot = 0, int cx = 32, int meterX = 768) {
        QueuedDraws::clear();
        Hud::ScreenWeaponsInfo(slot, cx, meterX);
    }
};

}  // namespace HudFixture

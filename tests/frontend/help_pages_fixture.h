/*
 * Runs a page function for a single frame and keeps what it drew, so that a test can search it.
 * SetUp points the program's global pointers and hooks at the fixture's own objects, and show()
 * then empties both records, calls the page and copies the queued blits into drawn. Texts arrive
 * separately, through the watch, in the shared list behind texts(); find() and startingWith()
 * search that list, while blitsOf() searches drawn. Since nearly all of this state is global,
 * TearDown has to undo it before the fixture's pictures are destroyed.
 */
#pragma once
// The help pages' world: the texts a page asks to draw, caught through the
// text watch, the blits it queues, stand-in pictures for its sheets, no
// stars, and a TearDown that puts the settings, the hall of fame and the
// menu buttons back as they were. The hall-of-fame page's fixture fills
// every table with pilots.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dialog/dialogs.h"
#include "game/flow_state.h"
#include "game/game.h"
#include "game/game_state.h"
#include "game/title_state.h"
#include "frontend/help_pages.h"
#include "frontend/menu_buttons.h"
#include "play/stars.h"
#include "records/hiscore.h"
#include "records/profiles.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/settings.h"
#include "resources/text.h"
#include "support/queued_draws.h"

namespace HelpPagesFixture {

struct Drawn {
    Text::Font font;
    std::string text;
    int x, y, colour;
};

// A static inside an inline function is one object for the whole program, so every file that
// includes this header shares the same list. The watch is a free function and could not reach a
// member of the fixture.
inline std::vector<Drawn>& texts() {
    static std::vector<Drawn> gTexts;
    return gTexts;
}

inline void watchText(Text::Font font, const char* text, int x, int y, int colour) {
    texts().push_back({font, text, x, y, colour});
}

// Stands in for DrawStars, which is a variable holding a function and so can be swapped.
inline void noStars() {}

struct HelpPage : ::testing::Test {
    Graphic div, ranks2, bonuses, marks, border, borderEasy, borderHard, borderAce;
    TestSupport::QueuedDraws record;  // after the pictures it records
    std::vector<uint8_t> settings;
    void (*oldStars)() = nullptr;

    void SetUp() override {
        // The whole block is copied before the defaults overwrite it, and TearDown writes the same
        // number of bytes back.
        settings.assign(Settings::raw(), Settings::raw() + Settings::kSize);
        Settings::setDefaults();
        Hiscore::makeEmpty();
        oldStars = DrawStars;
        DrawStars = noStars;
        Gfx::div = &div;
        Gfx::ranks2 = &ranks2;
        Gfx::bonuses = &bonuses;
        Gfx::marks = &marks;
        Gfx::border = &border;
        Gfx::borderEasy = &borderEasy;
        Gfx::borderHard = &borderHard;
        Gfx::borderAce = &borderAce;
        std::memset(menuButtons, 0, sizeof menuButtons);
        DialogResetAll();
        resetGame();
        texts().clear();
        Text::setDrawWatch(watchText);
    }
    void TearDown() override {
        Text::setDrawWatch(nullptr);
        texts().clear();
        Text::linkCount = 0;
        TestSupport::QueuedDraws::clear();
        DialogResetAll();
        HelpPages::releaseCard();
        std::memset(menuButtons, 0, sizeof menuButtons);
        // The pictures are members and die with the fixture, so the global pointers to them must
        // not stay set.
        Gfx::div = Gfx::ranks2 = Gfx::bonuses = Gfx::marks = nullptr;
        Gfx::border = Gfx::borderEasy = Gfx::borderHard = Gfx::borderAce = nullptr;
        DrawStars = oldStars;
        Hiscore::makeEmpty();
        resetGame();
        std::memcpy(Settings::raw(), settings.data(), settings.size());
    }
    // Runs before and after each test. The mouse button is kept in two flags that have to be
    // opposites, and -1 in savedMode means that no mode is waiting to be put back.
    static void resetGame() {
        Game::now = 0;
        Game::mouseDown = false;
        Game::mouseUp = true;
        Game::mouseX = Game::mouseY = 0;
        Game::hiscoreTable = 1;
        Game::mode = Game::Mode::Single;
        Game::savedMode = -1;
        Game::inputBlocked = false;
        Game::inputBlockedUntil = 0;
        Game::infoPage = 0;
        Game::infoPageSince = 0;
        Game::infoPageTimeout = 30000;
        ProfileSlot::current = -1;
        inputSummaryUntil = 0;
        memoryHintUntil = 0;
    }

    // One frame of a page; what it asked to draw stays in texts() and draws().
    std::vector<Layers::Queued> drawn;
    // The queue is emptied before the page, so older blits are not counted, and again after it,
    // once drawn has its copy. Pointers from find() and startingWith() lead into the list cleared
    // here and must not be used after the next call.
    void show(void (*page)()) {
        texts().clear();
        TestSupport::QueuedDraws::clear();
        page();
        drawn = TestSupport::QueuedDraws::all();
        TestSupport::QueuedDraws::clear();
    }
    // The full text must match, blanks included. The first match in drawing order is returned, or
    // null when there is none.
    const Drawn* find(const std::string& text) const {
        for (const Drawn& d : texts())
            if (d.text == text) return &d;
        return nullptr;
    }
    // A text shorter than the head does not match. The font is part of the search, so the same
    // words in another font are passed over.
    const Drawn* startingWith(const std::string& head, Text::Font font) const {
        for (const Drawn& d : texts())
            if (d.font == font && d.text.compare(0, head.size(), head) == 0) return &d;
        return nullptr;
    }
    std::vector<Layers::Queued> blitsOf(const Graphic* g) const {
        std::vector<Layers::Queued> out;
        for (const Layers::Queued& q : drawn)
            if (q.g == g) out.push_back(q);
        return out;
    }
};

// The values follow from the row number, so a test can work out what a row must show. Row 3 is
// PILOT 3 with 1850000 points, level 37, the year 2004 and 30 hits in 1000 shots, which is 3 per
// cent.
struct HallOfFame : HelpPage {
    void SetUp() override {
        // The base must run first, as it empties the tables that are filled here.
        HelpPage::SetUp();
        for (int t = 0; t < Hiscore::kTables; ++t)
            for (int i = 0; i < Hiscore::kEntries; ++i) {
                Hiscore::Entry& e = Hiscore::entry(t, i);
                std::snprintf(e.name, sizeof e.name, "PILOT %d", i);
                e.score = 2000000 - 50000 * i;
                e.level = 40 - i;
                // Places 0, 1 and 3 are year, month and day; place 2 is not filled.
                e.recordedAt[0] = (uint16_t)(2001 + i);
                e.recordedAt[1] = 7;
                e.recordedAt[3] = 14;
                e.shotsFired = 1000;
                e.shotsHit = 10 * i;
            }
    }
    static int rowY(int i) { return 91 + 17 * i; }
};

}  // namespace HelpPagesFixture

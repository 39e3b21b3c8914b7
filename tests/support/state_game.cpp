// What a test takes and puts back of the game's shared state: the frame
// record, the phase and mode, the difficulty block and its counters, the
// title's pages and sweep and the hint blink.
#include "support/game_state.h"

#include <vector>

#include "game/game.h"
#include "game/game_state.h"
#include "game/hint_blink.h"
#include "game/title_state.h"

namespace {

#define KEEP(...) out.push_back(GameState::keep(__VA_ARGS__))

// Not all of the Game namespace is kept here: the part for the play field has Game::players, and
// the one for the flow has Game::hiscoreTable, fireShown, resumePending, overviewClosed and
// shopItemCode. Look there too before adding a variable, so that it is kept once.
void globals(std::vector<GameState::Kept>& out) {
    {
        using namespace Game;
        KEEP(installDir);
        KEEP(pac);
        KEEP(screen);
        KEEP(now);
        KEEP(demoAt);
        KEEP(quitRequested);
        KEEP(mouseDown);
        KEEP(mouseUp);
        KEEP(mouseRightDown);
        KEEP(clickTaken);
        KEEP(mouseX);
        KEEP(mouseY);
        KEEP(lastMouseX);
        KEEP(lastMouseY);
        KEEP(mouseActive);
        KEEP(mouseIdleFrames);
        KEEP(inputBlocked);
        KEEP(inputBlockedUntil);
        KEEP(escapeLatch);
        KEEP(titleMusicAt);
        KEEP(welcomePlayed);
        KEEP(phase);
        KEEP(mode);
        KEEP(savedMode);
        KEEP(modeBeforeDuel);
        // This is Game::current. The sound has a Sfx::current and the play field a Level::current,
        // which are separate variables kept by their own parts.
        KEEP(current);
        KEEP(infoPage);
        KEEP(infoPageTimeout);
        KEEP(infoPageSince);
        KEEP(infoPageAdvance);
        KEEP(sweepAngle);
        KEEP(titleStartIntro);
        KEEP(hintBlink);
        KEEP(hintBlinkAt);
    }
    using namespace Game;
    // The directive above reaches to the end of the function, so the names from here on are looked
    // up in Game as well.
    KEEP(difficulty);
    KEEP(speedScale);
    KEEP(showFrameRate);
    KEEP(duelPointers);
    KEEP(showDemo);
    KEEP(demo);
    KEEP(demoStarted);
    KEEP(scoreMultiplier);
    KEEP(bonusAt);
    KEEP(levelsPlayed);
    KEEP(hiscore);
    KEEP(powerupSecondsMax);
    KEEP(perfectBonusLevels);
    KEEP(getReadyEndsAt);
    KEEP(getReadyUntil);
    KEEP(messageUntil);
    KEEP(blinkUntil);
    KEEP(hotkeyUntil);
    KEEP(rewardMessageUntil);
    KEEP(pLatch);
    KEEP(pausedPhase);
    KEEP(lastFrameAt);
}

#undef KEEP

// This part gives no reset, release or hooks, so a Game variable missing from globals is not
// handled here in any other way.
const bool gAdded = GameState::add({
    .rank = KORVANTH_TEST_FOLDER_RANK,
    .globals = globals,
});

}  // namespace

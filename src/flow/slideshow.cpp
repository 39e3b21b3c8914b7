// The mission-complete slideshow. It owns the screen while it runs: the
// frame driver, the game update and the HUD stand still, only the music
// goes on. Each picture fades in by 1 a frame to its peak, holds until 15 s
// after its load and fades out by 5 a frame; the end text scrolls over it.
#include "flow/slideshow.h"

#include "game/debug_switches.h"
#include "game/game.h"
#include "audio/sfx.h"
#include "flow/game_phases.h"
#include "dialog/dialogs.h"
#include "game/title_state.h"
#include "platform/legacy_key.h"
#include "platform/platform.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/layers.h"
#include "resources/pac.h"
#include "resources/text.h"

namespace Slideshow {

// The number is the peak brightness out of 255, so 200 draws at an alpha of about 0.78. It also
// sets the fade-in length, since the level climbs by 1 a frame: 200 frames for the first picture,
// 50 for the last.
const Picture kPictures[kPictureCount] = {
    {"ending_4.jpg", 200}, {"ending_6.jpg", 200},  {"ending_3.jpg", 200},  {"ending_0.jpg", 200},
    {"ending_1.jpg", 200}, {"ending_9.jpg", 200},  {"ending_7.jpg", 160},  {"ending_8.jpg", 150},
    {"ending_2.jpg", 150}, {"ending_10.jpg", 170}, {"ending_11.jpg", 170}, {"ending_12.jpg", 50},
};

namespace {

// Any of these ends the show, and ShowMissionComplete waits until all four are up before it
// returns.
constexpr int kLeaveKeys[4] = {LegacyKey::Space, LegacyKey::Escape, LegacyKey::LCtrl,
                               LegacyKey::Return};

// The caller owns the result. Null means no archive or a failed load; the show then runs that
// picture's time over plain black.
Graphic* loadPicture(const char* name) {
    Graphic* g = new Graphic();
    if (!Game::pac || !g->load(*Game::pac, name)) {
        delete g;
        return nullptr;
    }
    g->setTextureQuality(true);
    return g;
}

void drawPicture(Graphic* picture, float alpha) {
    // Black goes down first because the picture is blended with alpha; without it the previous
    // frame would shine through during a fade.
    Platform::drawRect(0, 0, 800, 600, 0, 0, 0, 1);
    if (picture) picture->blitAlphaRectFx(0, 0, 800, 600, 0, 0, 0, 1, alpha);
}

// Also pumps the events, so any loop that waits for a key to change has to call this on every
// pass.
void endFrame() {
    FlushBlitLayer();
    Platform::flipBackBuffer();
    Platform::processEvents();
}

// Filled by position: the entries must stay in the order of Io's members.
const Io kPlatformIo = {Platform::getMilliseconds,
                        Platform::isKeyDown,
                        Platform::isMouseLeftDown,
                        Platform::isMouseRightDown,
                        loadPicture,
                        drawPicture,
                        endFrame,
                        DebugSwitches::testDeadlinePassed};
const Io* gIo = &kPlatformIo;

// The clock reads 0 only at its very start; 0 means "no time" to the game.
uint32_t readClock() {
    // One retry steps past a zero reading. Game::now is set here as well, because the normal game
    // update is not running to do it.
    int t = gIo->clock();
    if (t == 0) t = gIo->clock();
    Game::now = t;
    return (uint32_t)t;
}

bool leaveKeyDown() {
    for (int key : kLeaveKeys)
        if (gIo->keyDown(key)) return true;
    return false;
}

// Wraps once, which suffices for steps smaller than a full circle: 359.95 + 0.1 ends near 0.05,
// and 0.1 - 0.3 near 359.8.
void turn(float& angle, float step) {
    angle += step;
    if (angle > 360.0f) angle -= 360.0f;
    if (angle < 0.0f) angle += 360.0f;
}

// Three flares turn at different speeds, the middle one against the others, and get fainter from
// first to last. The angles move per frame, not by the clock: at 0.1 degrees the first needs 3600
// frames for a turn.
void drawRays() {
    DrawGraphicTinted(Gfx::flare[11], -100, -200, 900, 800, 255, 255, 255, 64, sweepAngle[0]);
    DrawGraphicTinted(Gfx::flare[16], 50, -50, 750, 650, 255, 255, 255, 32, sweepAngle[1]);
    DrawGraphicTinted(Gfx::flare[16], -50, -150, 850, 750, 255, 255, 255, 16, sweepAngle[2]);
    turn(sweepAngle[0], 0.1f);
    turn(sweepAngle[1], -0.3f);
    turn(sweepAngle[2], 0.8f);
}

// Pause and speed-up affect the scrolling text; the pictures keep to their own timing.
void drawHelp() {
    DrawTextSmallAlt("LEFT MOUSEBUTTON TO PAUSE", 20, 20, 0);
    DrawTextSmallAlt("RIGHT MOUSEBUTTON TO SPEED UP", 20, 30, 0);
    DrawTextSmallAlt(
        Platform::touchInput() ? "DOUBLE TAP TO CONTINUE" : "ESC, SPACE OR FIRE TO CONTINUE", 20,
        40, 0);
}

// The state of one run. It starts in waiting with no picture, so the first image also comes in
// through change().
struct Show {
    uint32_t start = 0;     // T0
    int next = 1;           // the picture step loaded next, 1..
    uint32_t changeAt = 0;  // the shown picture holds until then
    Graphic* picture = nullptr;
    float level = 0;  // brightness 0..peak
    // Added to level each frame: 1 while fading in or holding, -5 while fading out.
    float step = 1;
    float peak = 0;
    bool waiting = true;  // nothing drawn until the next change
    bool rays = false;
    float textY = kTextStart;
};

// Swaps in the next picture once the hold time is over, else leaves the show waiting so that
// showFrame tries again next frame. After the last picture it keeps running with nothing to load:
// the screen stays black under the rays and the text.
void change(Show& s, uint32_t now) {
    s.waiting = true;
    // Strictly less: at the start changeAt equals the start time, so the first picture loads once
    // the clock has moved on.
    if (!(s.changeAt < now)) return;
    // Counted from the load, so the fade-in is part of the hold. next still names the picture
    // about to load here, which is why the last one is tested before the increment.
    s.changeAt = now + (s.next == kPictureCount ? kLastHoldMs : kHoldMs);
    delete s.picture;
    // Past the last picture nothing is assigned below; a stale pointer would be drawn and deleted
    // a second time.
    s.picture = nullptr;
    DiscardLayers(true);
    if (s.next <= kPictureCount) {
        const Picture& p = kPictures[s.next - 1];
        s.picture = gIo->loadPicture(p.file);
        s.peak = p.peak;
        if (s.next == kPictureCount) s.rays = true;
    }
    s.level = 0;
    s.waiting = false;
    s.next += 1;
}

// Draws one frame and advances the fade. The level is drawn before it is stepped, so a new picture
// begins fully black, and a change made here shows on the next frame.
void showFrame(Show& s, uint32_t now) {
    bool changeDue = s.waiting;
    if (!s.waiting) {
        gIo->drawPicture(s.picture, s.level / 255.0f);
        s.level += s.step;
        // While a picture holds, the level steps over the peak each frame and is cut back. The
        // clock is checked just here, so a fade-out cannot begin before the peak is reached, even
        // if the hold ran out earlier.
        if (s.level > s.peak) {
            s.level = s.peak;
            if (s.changeAt < now) s.step = -5;
        }
        // Zero itself does not count as finished: from 200, 40 steps of 5 reach 0 and the 41st
        // goes below it, which resets the direction and asks for the next picture.
        if (s.level < 0) {
            s.level = 0;
            s.step = 1;
            changeDue = true;
        }
    }
    if (changeDue) change(s, now);
    // Drawn after the picture and before the text, so the rays lie between them.
    if (s.rays) drawRays();
    // The cast drops the fraction, so at half a pixel a frame the text moves one pixel every
    // second frame.
    DrawTextEnd(-1, int(s.textY), kEndText);
    if (now < s.start + kHelpMs) drawHelp();
    Game::mouseDown = gIo->mouseLeftDown();
    Game::mouseRightDown = gIo->mouseRightDown();
    // The right button wins when both are held: 4 pixels a frame instead of 0.5, eight times as
    // fast. The left alone stops the text.
    if (Game::mouseRightDown)
        s.textY -= 4.0f;
    else if (!Game::mouseDown)
        s.textY -= 0.5f;
    // The whole text has left the top: it scrolls in again from the bottom.
    if (Text::cursor[3] < 0) s.textY = kTextStart;
    gIo->endFrame();
}

}  // namespace

// Null brings the platform functions back. Just the pointer is kept, so a caller's Io must outlive
// its use.
void setIo(const Io* io) { gIo = io ? io : &kPlatformIo; }

}  // namespace Slideshow

// Blocks until a leave key is pressed or stop() reports true, then hands a cleared field back to
// the game.
void ShowMissionComplete() {
    using namespace Slideshow;
    Game::phase = Game::Phase::MissionComplete;
    StopGameLoops();
    // The pictures are 800 wide, so clipping opens to the full width; the 64 to 736 range is put
    // back on the way out.
    Render::clipLeft = 0;
    Render::clipRight = 800;
    Show s;
    // Both times come from one reading, which makes the first picture due almost at once.
    s.start = s.changeAt = readClock();
    for (;;) {
        uint32_t now = readClock();
        // Keys typed into a focused dialog must not end the show.
        if (leaveKeyDown() && !DialogHasInputFocus()) break;
        // Closing the window ends the process in the event pump; a test run
        // must still end at its deadline.
        if (gIo->stop()) break;
        showFrame(s, now);
    }
    // The key that left must not reach the game.
    for (int key : kLeaveKeys)
        while (gIo->keyDown(key) && !gIo->stop()) gIo->endFrame();
    // Puts demoAt two minutes after the last clock reading of the loop; the key wait above does
    // not refresh Game::now.
    Game::demoAt = Game::now + 120000;
    Gameplay::clearEntitiesForBonus();
    // The shot counts are reset along with the entities, so no player carries a count over from
    // before the show.
    for (Player& p : Game::players) p.shotsInFlight = 0;
    Render::clipLeft = 64;
    Render::clipRight = 736;
    DiscardLayers(true);
    // The loop can end in the middle of a picture, which Show does not free by itself; deleting
    // null is harmless if none was loaded.
    delete s.picture;
}

namespace Slideshow {

// The title line, the story of the way home, the credits and the closing
// lines; the empty lines are part of the layout.
const char* const kEndText =
    "|Congratulations\n"
    "\n"
    "\n"
    "We did it. The mission is over,\n"
    "and every known enemy of earth\n"
    "lies broken behind us.\n"
    "\n"
    "For the first time in years the scanners\n"
    "fell quiet, and we set a course for home.\n"
    "\n"
    "\n"
    "Halfway back the stars began to bend.\n"
    "A worm hole opened across our path,\n"
    "and before we could turn away\n"
    "it had pulled us in.\n"
    "\n"
    "\n"
    "\n"
    "Days later it let us go again,\n"
    "far from any chart we knew,\n"
    "in a galaxy no one had ever seen.\n"
    "\n"
    "Lost and wary, we crept on,\n"
    "listening to the silence.\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "Then the silence broke. New enemies\n"
    "closed in on us from every side.\n"
    "\n"
    "We regrouped, we rearmed,\n"
    "and we began again.\n"
    "\n"
    "\n"
    "The fighting goes on...\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "- - -  CREDITS  - - -\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "Game design, programming, graphics,\n"
    "sound effects and level design\n"
    "by\n"
    "The Korvanth project\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "Additional game design\n"
    "by\n"
    "The Korvanth project design team\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "Additional level design\n"
    "by\n"
    "The Korvanth project wave builders\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "Vocals and vocoder voice effects\n"
    "By\n"
    "The Korvanth project voice studio\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "MOD music\n"
    "by\n"
    "The Korvanth project tracker room\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "MP3 music\n"
    "by\n"
    "The Korvanth project sound desk\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "Other MOD music credits\n"
    "\n"
    "\n"
    "Memory station music\n"
    "by\n"
    "The Korvanth project tracker room\n"
    "\n"
    "\n"
    "Promoted music\n"
    "by\n"
    "The Korvanth project tracker room\n"
    "\n"
    "\n"
    "Boss music\n"
    "by\n"
    "The Korvanth project sound desk\n"
    "\n"
    "\n"
    "End game music\n"
    "by\n"
    "The Korvanth project sound desk\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "- - -  Beta Testers  - - -\n"
    "\n"
    "Every pilot who flew the test builds\n"
    "and sent back a flight log\n"
    "\n"
    "The nightly test runs,\n"
    "which never get tired\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "- - -  End Story  - - -\n"
    "\n"
    "by\n"
    "The Korvanth project writers\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "- - -  Greetings  - - -\n"
    "\n"
    "The project thanks everyone who played,\n"
    "reported a fault or sent an idea.\n"
    "\n"
    "The design team greets\n"
    "all the wave builders out there.\n"
    "\n"
    "The sound desk greets\n"
    "everyone who still keeps a tracker around.\n"
    "\n"
    "The programmers greet\n"
    "every old arcade cabinet still switched on.\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "This game is dedicated to everyone\n"
    "who ever looked up and wondered.\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "HAVE FUN!!!\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "";

}  // namespace Slideshow

/*
 * Draws five information screens (about, mission, controls, bonuses, hall of fame) afresh on each
 * call, and opens the cards of the people credited. A page runs beginPage, then its text from top
 * to bottom, then endPage. In between, Text::cursor[3] carries the vertical position from one
 * helper to the next, so the order of the calls is the layout. Clicks are handled in the same
 * pass: the about page tests its links after drawing the credits, and the hall of fame turns the
 * mouse position back into a table row.
 */
#include "frontend/help_pages.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "game/game.h"
#include "audio/music.h"
#include "flow/debug_keys.h"
#include "flow/game_over.h"
#include "game/game_state.h"
#include "frontend/config_input.h"
#include "dialog/dialogs.h"
#include "frontend/menu_buttons.h"
#include "play/stars.h"
#include "frontend/title.h"
#include "play/hooks.h"
#include "frontend/hooks.h"
#include "platform/platform.h"
#include "play/effects.h"
#include "records/hiscore.h"
#include "records/profiles.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/layers.h"
#include "resources/news_setting.h"
#include "resources/port_settings.h"
#include "resources/settings.h"
#include "resources/text.h"

// The value of Game::now up to which drawControlHints shows both players' bindings; zero, the
// start value, keeps them hidden.
int inputSummaryUntil = 0;
// The same kind of deadline for the estimate of the memory the alien graphics need.
int memoryHintUntil = 0;

namespace {

// File-time ticks are 100 nanoseconds: 3600 seconds x 10,000,000 make an hour, and 24 of those the
// day below.
constexpr long long kTicksPerHour = 36000000000LL;
constexpr long long kTicksPerDay = 864000000000LL;
constexpr const char* kMusicPage = "https://korvanth.example/music.php";

// ---- The common frame ----

void gap(int n) { Text::cursor[3] += n; }

// Draws from back to front: background, stars and title extra, then the heading with an emblem on
// either side. Each page passes its own leftX and rightX because the headings differ in width. The
// about page and the hall of fame pass endSong as false, which leaves EndHiscoreSong uncalled.
void beginPage(const char* heading, int leftX, int rightX, bool endSong) {
    if (endSong) EndHiscoreSong();
    // No black fill of its own: the frame driver clears every frame to
    // black after presenting it, so the picture is the same without it.
    DrawTitleBackground();
    DrawStars();
    DrawTitleExtra();
    DrawTextMedium(heading, Text::kCentre, 22, 2);
    // The two 48 x 44 emblems lie side by side in the sheet, at x 0 and 48. Without the sheet the
    // heading stands alone.
    if (Gfx::div) {
        BlitClipped(leftX, 4, Gfx::div, 0, 286, 48, 44);
        BlitClipped(rightX, 4, Gfx::div, 48, 286, 48, 44);
    }
}

// Finishes a page with hints, news line and buttons. The panel is hidden explicitly where it is
// not wanted, so that one shown by the controls page does not linger on the page that follows.
void endPage(bool panel) {
    DrawTitleHints();
    // 2 is the one value that counts as on; the F11 row of the controls page tests for the same.
    if (*NewsSetting::setting() == 2) PlayHooks::drawNewsLine();
    if (panel)
        DrawMenuButtons(MenuButtons::kPanel);
    else
        HideMenuButtons(MenuButtons::kPanel);
    DrawMenuButtons(MenuButtons::kBar);
}

// ---- About page ----

struct Person {
    // The number after @S in kCredits. runLink finds the person by it, so the two tables have to
    // change together.
    int link;
    const char* name;
    const char* picture;
    // An empty mail or web string leaves that link off the card.
    const char* mail;
    const char* web;
};

// The makers of this game. Their cards show a picture of the pack and the
// addresses of the game's own site.
constexpr Person kPeople[] = {
    {1, "TOVE LINDQVARN", "card_lindqvarn.jpg", "mailto:tove@korvanth.example",
     "https://korvanth.example/team.php?who=tove"},
    {3, "ASKI MORHELM", "card_morhelm.jpg", "mailto:aski@korvanth.example",
     "https://korvanth.example/team.php?who=aski"},
    {4, "PERNILLE OSTGARD", "card_ostgard.jpg", "mailto:pernille@korvanth.example", ""},
    {11, "JENS KAVLEBRO", "card_kavlebro.jpg", "", "https://korvanth.example/team.php?who=jens"},
    {16, "MIRA SOLVIK", "card_solvik.jpg", "mailto:mira@korvanth.example",
     "https://korvanth.example/team.php?who=mira"},
    {17, "ODIN FAREHAUG", "card_farehaug.jpg", "", ""},
};

// One centred line of the credits. gapAfter is extra space below it: 4 keeps a heading close to
// its names, 12 sets the next group apart.
struct CreditLine {
    const char* text;
    int colour;
    int gapAfter;
};
constexpr CreditLine kCredits[] = {
    {"GAME DESIGN AND PROGRAMMING", 3, 4},
    {"@S001TOVE LINDQVARN@E", 4, 12},
    {"NATIVE VERSION", 3, 4},
    {"@S003ASKI MORHELM@E   @S004PERNILLE OSTGARD@E", 4, 12},
    {"GRAPHICS AND EMBLEM", 3, 4},
    {"@S011JENS KAVLEBRO@E", 4, 12},
    {"MUSIC", 3, 4},
    {"@S006THE HOLLOW ORBIT BAND@E", 4, 12},
    {"SOUND EFFECTS AND VOICES", 3, 4},
    {"@S016MIRA SOLVIK@E", 4, 12},
    {"TESTING", 3, 4},
    {"@S017ODIN FAREHAUG@E   KAIA BRENNVIK   THE FRIDAY NIGHT PILOTS", 4, 24},
};

// Set while the button is held over a link, so that the release can act on it.
bool gLinkPressed = false;
// Owned here; the card's dialog is handed only the raw pointer.
std::unique_ptr<Graphic> gCardPicture;

// Returns the index of the link under the mouse, or -1. An open dialog hides all links, so a click
// on a card cannot reach the credits behind it.
int hoveredLink() {
    if (DialogIsOpen()) return -1;
    // The count is cut to the array's size before it is used as a loop bound.
    const int n = Text::linkCount < Text::kMaxLinks ? Text::linkCount : Text::kMaxLinks;
    for (int i = 0; i < n; ++i) {
        const Text::Link& l = Text::links[i];
        if (Game::mouseX > l.x1 && Game::mouseX < l.x2 && Game::mouseY > l.y1 &&
            Game::mouseY < l.y2)
            return i;
    }
    return -1;
}

// Draws a line one pixel below each link, brighter for the hovered one; -1 matches none.
void underlineLinks(int hovered) {
    // Layered drawing goes out first, because the lines below go straight to the platform and not
    // through the layers.
    FlushAllLayers();
    const int n = Text::linkCount < Text::kMaxLinks ? Text::linkCount : Text::kMaxLinks;
    for (int i = 0; i < n; ++i) {
        const Text::Link& l = Text::links[i];
        const float y = (float)l.y2 + 1;
        if (i == hovered)
            Platform::drawLine((float)l.x1, y, (float)l.x2, y, 0, 200 / 255.0f, 1, 1);
        else
            Platform::drawLine((float)l.x1, y, (float)l.x2, y, 0, 0, 200 / 255.0f, 1);
    }
}

// Acts on a clicked link: an id in kPeople opens that person's card, 6 opens the music page, and
// other ids do nothing.
void runLink(int id) {
    for (const Person& p : kPeople)
        if (p.link == id) {
            OpenCard(p.name, p.picture, p.mail, p.web);
            return;
        }
    if (id != 6) return;
    // Starts the information page's timer before the browser opens, with a limit of 15000 in the
    // units of Game::now.
    Game::infoPageSince = Game::now;
    Game::infoPage = 1;
    Game::infoPageTimeout = 15000;
    Game::blockInput(500);
    // The mouse state and the latch are dropped along with the blocked input, so what is left of
    // this click cannot start another.
    Game::mouseDown = false;
    gLinkPressed = false;
    Platform::openUrl(kMusicPage);
}

// Runs a link on release, not on press. The press is latched while the mouse is over a link and
// forgotten as soon as it leaves, so dragging off a link cancels it. The link that counts is the
// one under the mouse at the release.
void aboutLinks() {
    const int hovered = hoveredLink();
    if (Game::mouseUp) underlineLinks(hovered);
    if (hovered < 0) {
        gLinkPressed = false;
        return;
    }
    if (Game::mouseDown) {
        gLinkPressed = true;
    } else if (gLinkPressed) {
        gLinkPressed = false;
        runLink(Text::links[hovered].id);
    }
}

// Returns the total play time in file-time ticks. A negative total is written back to the settings
// as zero, so reading it here also changes the stored value.
long long playTime() {
    FieldPtr<int64_t> total = Settings::int64At(Settings::totalPlayTime);
    if (*total < 0) *total = 0;
    return *total;
}

// ---- Controls page ----

struct Row {
    const char* text;    // printf format when the row shows a number or a name
    const char* leader;  // null: no dot leader
    int gapAfter;
};

// Leaders are drawn over a row in a second colour and centred like it, so they must match its
// width: here 2 blanks under "F1", 11 dots, then 30 blanks make the 43 characters of the row. Rows
// with longer values grow equally at both ends, 47 characters with 2 more blanks in front, and the
// dots still meet the key.
constexpr const char* kKeyDots = "  ...........                              ";
constexpr const char* kLetterDots = " ............                              ";

int settingByte(uint32_t key) { return *Settings::byteAt(key); }

// Null for a value outside the list, which makes drawRow leave the row out and close the space.
const char* choose(const char* const* variants, int count, int value) {
    return value >= 0 && value < count ? variants[value] : nullptr;
}

// Draws one row, its leader on top, and moves the cursor on by gapAfter. A skipped row moves
// nothing.
void drawRow(const char* text, const char* leader, int gapAfter) {
    if (!text) return;  // a setting outside its values has no row
    // Read before drawing, since the text moves the cursor and the leader has to land on the same
    // line.
    const int y = Text::cursor[3];
    DrawTextSmall(text, Text::kCentre, y, 3);
    if (leader) DrawTextSmall(leader, Text::kCentre, y, 2);
    gap(gapAfter);
}

// Turns a stored volume of 0..255 into 0..100, cutting the fraction: 128 / 2.55 = 50.19 shows as
// 50, and 255 as 100.
int volumeOf(uint32_t key) { return (int)(Settings::getInt(key) / 2.55); }

// Takes the voice pack from the current profile, or from the general settings when no profile is
// chosen. The value is copied out before the profile is closed.
int voicePackShown() {
    if (ProfileSlot::current < 0) return Settings::getInt(Settings::voicePack);
    Profiles::open(ProfileSlot::current);
    const int v = Profiles::intAt(Profiles::Block::voicePack);
    Profiles::close();
    return v;
}

// Sets one grey level on whichever border pictures are loaded: 0 makes them black, 1 leaves their
// own colours.
void tintBorders(float c) {
    for (Graphic* g : {Gfx::border, Gfx::borderEasy, Gfx::borderHard, Gfx::borderAce})
        if (g) g->setBlitColor(c, c, c, 1);
}

// Picks the border row and, as a side effect, tints the border pictures to suit the mode. Note the
// order of the values: 0 is on, 1 off and 2 black.
const char* borderRow() {
    static const char* const kRows[] = {
        "B            SCROLLING BORDER       :ON    ",
        "B            SCROLLING BORDER       :OFF   ",
        "B            SCROLLING BORDER       :BLACK ",
    };
    const int mode = settingByte(Settings::borderMode);
    // Leaves before the tint, so an unknown mode changes no picture.
    if (mode < 0 || mode > 2) return nullptr;
    tintBorders(mode == 2 ? 0.0f : 1.0f);
    return kRows[mode];
}

// Finds which of the six brightness values 40, 55, 70, 85, 100 and 115 is set and numbers it from
// 1: 70 gives 3. A value between them gives 0, and the caller then shows no row.
int brightnessStep() {
    const int b = Settings::getInt(Settings::backgroundBrightness);
    for (int i = 0; i < 6; ++i)
        if (b == 40 + 15 * i) return i + 1;
    return 0;
}

// Draws the first part of the list of keys with the current settings beside them. Several leaders
// have gaps in their dots: for "1 2 3 4" the dots fall between the digits, and for "PGUP PGDN" one
// dot fills the blank between the names.
void drawSettingRows() {
    static const char* const kDifficulty[] = {"1 2 3 4      SELECT DIFFICULTY      :EASY  ",
                                              "1 2 3 4      SELECT DIFFICULTY      :NORMAL",
                                              "1 2 3 4      SELECT DIFFICULTY      :HARD  ",
                                              "1 2 3 4      SELECT DIFFICULTY      :ACE   "};
    static const char* const kMusic[] = {"  M            MUSIC MODE             :MOD     ",
                                         "  M            MUSIC MODE             :MP3     ",
                                         "  M            MUSIC MODE             :PLAYLIST"};
    static const char* const kBackground[] = {"ALT + B      BACKGROUND             :OFF   ",
                                              "ALT + B      BACKGROUND             :ON    "};
    // One buffer serves all formatted rows, as each is drawn before the next is written.
    char buf[96];

    drawRow("F1           START 1 PLAYER GAME           ", kKeyDots, 3);
    drawRow("F2           START 2 PLAYERS GAME          ", kKeyDots, 3);
    drawRow("F3           START 2 PLAYERS DUEL GAME     ", kKeyDots, 16);
    drawRow("F5           START TIME TRIAL GAME         ", kKeyDots, 16);
    drawRow(choose(kDifficulty, 4, Settings::getInt(Settings::difficulty)),
            " . . . ......                              ", 3);
    drawRow("P            PAUSE GAME                    ", kLetterDots, 3);
    drawRow(choose(kMusic, 3, settingByte(Settings::musicMode)), kLetterDots, 3);
    // The left-aligned field keeps the row's length the same for one, two or three digits;
    // otherwise the centred row would shift as the volume changes.
    std::snprintf(buf, sizeof buf, "+ -          MUSIC VOLUME           :%-3d   ",
                  volumeOf(Settings::musicVolume));
    drawRow(buf, " . ..........                              ", 3);
    std::snprintf(buf, sizeof buf, "PGUP PGDN    EFFECT VOLUME          :%-3d   ",
                  volumeOf(Settings::effectVolume));
    drawRow(buf, "    .    ....                              ", 3);
    std::snprintf(buf, sizeof buf, "HOME END     VOICE VOLUME           :%-3d   ",
                  volumeOf(Settings::voiceVolume));
    drawRow(buf, "    .   .....                              ", 3);
    drawRow(Settings::getInt(Settings::voiceMessages)
                ? "U            USE VOICE MESSAGES     :YES   "
                : "U            USE VOICE MESSAGES     :NO    ",
            kLetterDots, 3);
    std::snprintf(buf, sizeof buf, "V            SELECT NEXT VOICE      :%-2d    ",
                  voicePackShown());
    drawRow(buf, kLetterDots, 3);
    drawRow(borderRow(), kLetterDots, 3);
    drawRow(choose(kBackground, 2, Settings::getInt(Settings::background)),
            "   . . ......                              ", 3);
    if (const int step = brightnessStep()) {
        std::snprintf(buf, sizeof buf, "SHIFT + B    BACKGROUND BRIGHTNESS  :%d     ", step);
        drawRow(buf, "     . . ....                              ", 3);
    }
    // The star count is kept as a float and shown without its fraction.
    std::snprintf(buf, sizeof buf, "N            NUMBER OF STARS        :%-4d  ",
                  (int)Settings::getFloat(Settings::starCount));
    drawRow(buf, kLetterDots, 3);
    // Only 0 and 3 have a name; any other value leaves the row out.
    const int collision = Settings::getInt(Settings::collisionDetection);
    drawRow(collision == 0   ? "C            COLLISION DETECTION    :SIMPLE"
            : collision == 3 ? "C            COLLISION DETECTION    :NORMAL"
                             : nullptr,
            kLetterDots, 3);
    drawRow(Settings::getInt(Settings::flareEffects)
                ? "F            FLARE EFFECTS          :ON    "
                : "F            FLARE EFFECTS          :OFF   ",
            kLetterDots, 3);
    std::snprintf(buf, sizeof buf, "E            EXPLOSION SPARKS       :%-4d  ",
                  (int)Settings::getFloat(Settings::explosionSparks));
    drawRow(buf, kLetterDots, 3);
}

// Continues the list from where drawSettingRows left the cursor, so it has to be called after it.
void drawOptionRows() {
    static const char* const kBullets[] = {"I            BULLET INTENSITY       :NORMAL",
                                           "I            BULLET INTENSITY       :BRIGHT",
                                           "  I            BULLET INTENSITY       :FLARE FX"};
    char buf[96];

    // The third text is 47 characters long and the others 43. One leader of 47 fits them all,
    // since centring puts the key of a short row 2 characters in, just where the long one has it.
    drawRow(choose(kBullets, 3, settingByte(Settings::bulletIntensity)),
            "   ............                                ", 3);
    drawRow(Settings::getInt(Settings::starStyle) ? "Z            BACKGROUND STARS       :POINTS"
                                                  : "Z            BACKGROUND STARS       :FLARES",
            kLetterDots, 3);
    std::snprintf(buf, sizeof buf, "ALIEN GRAPHICS TO BUFFER IN MEMORY  :%-4d  ",
                  Settings::getInt(Settings::alienBufferCount));
    drawRow(buf, nullptr, 3);
    drawRow("F6           START JUKEBOX - NEXT SONG     ", kKeyDots, 3);
    drawRow("F7           SAVE SCREENSHOT               ", kKeyDots, 3);
    drawRow("F9           CONFIG INPUT DEVICES          ", kKeyDots, 3);
    drawRow("F10          CHECK FOR NEW VERSION         ",
            "   ..........                              ", 3);
    drawRow(*NewsSetting::setting() == 2 ? "F11          CHECK FOR NEWS ITEMS   :ON    "
                                         : "F11          CHECK FOR NEWS ITEMS   :OFF   ",
            "   ..........                              ", 3);
    drawRow(settingByte(Settings::songRandom) ? "  ALT + M      SONG PLAY MODE         :RANDOM  "
                                              : "  ALT + M      SONG PLAY MODE         :SEQUENCE",
            "     . . ......                                ", 3);
    drawRow("A            SHOW USER PROFILES            ", kLetterDots, 3);
    drawRow("ESC          QUIT CURRENT GAME OR QUIT GAME",
            "   ..........                              ", 3);
    drawRow(Settings::getInt(Settings::inputDevice)
                ? "  T            TOGGLE INPUT DEVICE    :JOYSTICK"
                : "  T            TOGGLE INPUT DEVICE    :KEYBOARD",
            kLetterDots, 3);
    // The full-screen text is 51 characters against 47 for the window text. Its 2 extra blanks in
    // front balance the longer word at the end, so the key does not move.
    drawRow(settingByte(Settings::windowed) ? "  W            TOGGLE SCREEN MODE     :WINDOW  "
                                            : "    W            TOGGLE SCREEN MODE     :FULLSCREEN",
            kLetterDots, 3);
    // 32 is the only value shown as hardware mixing; everything else reads as software.
    drawRow(Settings::getInt(Settings::soundMixer) == 32
                ? "  S            TOGGLE SOUNDMIXER      :HARDWARE"
                : "  S            TOGGLE SOUNDMIXER      :SOFTWARE",
            kLetterDots, 3);
    std::snprintf(buf, sizeof buf, "  R            DISPLAY SIZE           :%-8s",
                  PortSettings::displayName());
    drawRow(buf, kLetterDots, 3);
    drawRow(PortSettings::mouseControl() ? "X            MOUSE CONTROL          :ON    "
                                         : "X            MOUSE CONTROL          :OFF   ",
            kLetterDots, 3);
    std::snprintf(buf, sizeof buf, "Y            MONEY SYMBOL           :%s     ",
                  PortSettings::money());
    drawRow(buf, kLetterDots, 3);
    drawRow(DebugSwitches::enabled() ? "D            DEBUG MODE             :ON    "
                                     : "D            DEBUG MODE             :OFF   ",
            kLetterDots, 3);
    std::snprintf(buf, sizeof buf, "               PC PRESETS             :%-8s",
                  PortSettings::presetName().c_str());
    drawRow(buf, " ", 7);
    DrawTextSmall("AUTO PLAY AND DEBUG MODE : SCORES AND PROFILE STATISTICS ARE NOT SAVED",
                  Text::kCentre, Text::kContinue, 4);
}

// Adds the temporary lines below the list: the bindings of both players and the memory estimate,
// each until its own deadline. They come last, so the rows above stay put when they appear or
// vanish.
void drawControlHints() {
    // Compared as unsigned: once Game::now passes 2^31 it is negative as an int and would count as
    // earlier than a deadline of 0, showing a hint nobody asked for.
    if ((uint32_t)Game::now < (uint32_t)inputSummaryUntil) {
        char line[kInputSummarySize];
        gap(8);
        InputSummary(0, line);
        DrawTextSmallB(line, Text::kCentre, Text::kContinue, 11);
        gap(1);
        InputSummary(1, line);
        DrawTextSmallB(line, Text::kCentre, Text::kContinue, 7);
    }
    if ((uint32_t)Game::now < (uint32_t)memoryHintUntil) {
        // Held in 64 bits because the larger product leaves the int range at 255 buffers: 255 x
        // 8443904 = 2153195520. For 100 buffers the line shows 298598400 and 844390400, with their
        // thousands grouped.
        const long long count = Settings::getInt(Settings::alienBufferCount);
        char least[32], most[32], line[128];
        Hiscore::formatThousands(count * 2985984LL, least, sizeof least);
        Hiscore::formatThousands(count * 8443904LL, most, sizeof most);
        std::snprintf(line, sizeof line,
                      "APPROXIMATELY MEMORY NEEDED   MIN:%s BYTES   MAX:%s BYTES", least, most);
        gap(10);
        DrawTextSmallB(line, Text::kCentre, Text::kContinue, 11);
    }
}

// A binding's name without the blanks that pad it to its column.
void trimmedName(const char* name, char* out, size_t size, bool leadingToo) {
    // Leading blanks go first, so a name of nothing but blanks ends up empty and not negative in
    // length.
    if (leadingToo)
        while (*name == ' ') ++name;
    size_t n = std::strlen(name);
    while (n > 0 && name[n - 1] == ' ') --n;
    // A name too long for out is cut to leave room for the terminator; size must therefore be at
    // least 1.
    if (n >= size) n = size - 1;
    std::memcpy(out, name, n);
    out[n] = 0;
}

// ---- Bonuses page ----

int gBonusFrame = 0;
// The time of the last animation step, in the units of Game::now.
int gBonusFrameAt = 0;

// Where an icon goes across the screen and the top of its 20-pixel row in the bonus sheet. The
// column in the sheet comes from the animation step.
struct Icon {
    int x, sy;
};
// A label with up to five icons; count says how many of them are filled in, as the rest are zero
// and would draw the sheet's first row.
struct BonusLine {
    const char* label;
    Icon icons[5];
    int count;
};
constexpr BonusLine kBonusLines[] = {
    {"EXTRA LIFE", {{210, 60}, {232, 80}, {254, 100}, {276, 120}, {298, 140}}, 5},
    {"EXTRA BULLET", {{210, 280}}, 1},
    {"EXTRA SPEED", {{210, 300}}, 1},
    {"SHIELD", {{210, 40}}, 1},
    {"WEAPONS", {{210, 340}, {232, 320}, {254, 360}, {276, 400}}, 4},
    {"ALIEN SCOOP", {{210, 380}}, 1},
    {"SMART BOMB", {{210, 420}, {232, 440}}, 2},
    {"MULTIPLY SCORE", {{210, 160}, {232, 180}}, 2},
    {"METEOR STORM", {{210, 0}}, 1},
    {"RANDOM BONUS", {{210, 20}}, 1},
    {"DECREASE STRENGTH", {{210, 520}, {232, 540}, {254, 560}}, 3},
    {"EXTRA BONUS TIME", {{210, 480}}, 1},
};

// Moves the shared animation on by one of ten steps once more than 90 units have passed. A long
// pause still gives a single step, since the time is reset to now and not advanced by 90.
void advanceBonusFrame() {
    // The unsigned difference stays right when the clock wraps round.
    if ((uint32_t)(Game::now - gBonusFrameAt) <= 90) return;
    gBonusFrameAt = Game::now;
    gBonusFrame = (gBonusFrame + 1) % 10;
}

// Draws the labels with their icons to the left, then the six rank marks. Step 3 takes the column
// at x 60 of each sheet, so all icons turn together.
void drawBonusLines() {
    const int sx = gBonusFrame * 20;
    for (const BonusLine& line : kBonusLines) {
        const int y = Text::cursor[3];
        DrawTextMedium(line.label, 390, y, 1);
        if (Gfx::bonuses)
            for (int i = 0; i < line.count; ++i)
                BlitClipped(line.icons[i].x, y - 3, Gfx::bonuses, sx, line.icons[i].sy, 20, 20);
        gap(8);
    }
    const int y = Text::cursor[3];
    DrawTextMedium("NEW RANK", 390, y, 1);
    if (Gfx::marks)
        for (int i = 0; i < 6; ++i)
            BlitClipped(210 + 24 * i, y - 4, Gfx::marks, sx, 20 * i, 20, 20);
}

// Shows the four coins above their values, with the money symbol from the settings.
void drawCoins() {
    static const int kValues[4] = {10, 50, 100, 200};
    static const int kTextX[4] = {230, 330, 430, 530};
    static const int kIconX[4] = {238, 338, 443, 543};
    static const int kIconY[4] = {600, 580, 620, 640};
    gap(40);
    DrawTextMedium("THE COINS HAVE THESE VALUES", Text::kCentre, Text::kContinue, 1);
    gap(35);
    // All four columns share this line; drawing the first value would otherwise move the next one
    // down. The icons sit 25 pixels higher, inside the gap of 35.
    const int y = Text::cursor[3];
    char text[16];
    for (int i = 0; i < 4; ++i) {
        std::snprintf(text, sizeof text, "%s%d", PortSettings::money(), kValues[i]);
        DrawTextMedium(text, kTextX[i], y, 1);
        if (Gfx::bonuses)
            BlitClipped(kIconX[i], y - 25, Gfx::bonuses, gBonusFrame * 20, kIconY[i], 20, 20);
    }
}

// Lays out five ranks side by side, each name under its marker. Marker i is the 64 x 13 strip at
// 13 x i in the sheet, so the names must keep the sheet's order.
void drawRankMarkers() {
    static const char* const kNames[5] = {"ENSIGN", "LIEUTENANT", "COMMANDER", "CAPTAIN",
                                          "ADMIRAL"};
    static const int kTextX[5] = {105, 207, 350, 503, 630};
    static const int kIconX[5] = {108, 233, 368, 511, 636};
    gap(40);
    DrawTextMedium("THE RANK MARKERS", Text::kCentre, Text::kContinue, 1);
    gap(30);
    const int y = Text::cursor[3];
    for (int i = 0; i < 5; ++i) {
        DrawTextMedium(kNames[i], kTextX[i], y, 1);
        if (Gfx::ranks2) BlitClipped(kIconX[i], y - 20, Gfx::ranks2, 0, 13 * i, 64, 13);
    }
    gap(10);
    DrawTextSmall("THERE MAY BE MORE BONUSES AND RANKS OUT THERE....", Text::kCentre,
                  Text::kContinue, 3);
}

// ---- Hall-of-fame page ----

constexpr const char* kTableTitles[Hiscore::kTables] = {
    "EASY GAME MODE", "NORMAL GAME MODE", "HARD GAME MODE",
    "ACE GAME MODE",  "METEORSTORM",      "TIME TRIAL",
};

// Maps a rank outside 0..32 to 0. The result indexes the sprite and name tables, so a damaged
// entry cannot read past them.
int shownRank(int rank) { return rank >= 0 && rank <= 32 ? rank : 0; }

// Draws an entry's rank strip and up to three stars to its right. Ranks 5..13 run through three
// kinds of star, one to three of each; 18..20 use the third kind again; the other ranks have none.
void drawRankSigns(int rank, int y) {
    rank = shownRank(rank);
    if (Gfx::ranks2) BlitClipped(670, y - 1, Gfx::ranks2, 0, Hiscore::kRankSpriteY[rank], 64, 13);
    int kind = 0, count = 0;
    if (rank >= 5 && rank <= 13) {
        // Rank 9 gives (9 - 5) / 3 = 1 and (9 - 5) % 3 + 1 = 2: two stars of the second kind.
        kind = (rank - 5) / 3;
        count = (rank - 5) % 3 + 1;
    } else if (rank >= 18 && rank <= 20) {
        kind = 2;
        count = rank - 17;
    }
    static const int kStarX[3] = {737, 756, 775};
    if (Gfx::div)
        for (int i = 0; i < count; ++i)
            BlitClipped(kStarX[i], y - 2, Gfx::div, 16 * kind, 160, 16, 15);
}

// Writes one line for each entry and marks new ones with colour 2. The fixed columns keep names
// and scores aligned although the lines are centred.
void drawEntries(int table) {
    for (int i = 0; i < Hiscore::kEntries; ++i) {
        const Hiscore::Entry& e = Hiscore::entry(table, i);
        // The stored name has no terminator at full length.
        char name[Hiscore::kNameLength + 1], score[32], line[96];
        Hiscore::nameText(e, name);
        Hiscore::formatThousands(e.score, score, sizeof score);
        // A time trial has no level or rank. In the other tables the 8 blanks at the end push the
        // centred line to the left and leave room for the rank signs.
        if (table == Hiscore::TimeTrial)
            std::snprintf(line, sizeof line, "%-30s  %13s", name, score);
        else
            std::snprintf(line, sizeof line, "%-30s  %13s  %4d        ", name, score, e.level);
        const int y = Text::cursor[3];
        DrawTextMedium(line, Text::kCentre, y, e.isNew ? 2 : 1);
        if (table != Hiscore::TimeTrial) drawRankSigns(e.rank, y);
        gap(5);
    }
}

// While the button is held over a row, shows that entry's details in the space below the table.
// The caller has already checked that table is in range.
void drawDetails(int table) {
    if (!Game::mouseDown || DialogIsOpen() || table == Hiscore::MeteorStorm) return;
    // The limits keep the index within 0..19: (88 - 87) / 17 = 0 and (426 - 87) / 17 = 19. They
    // repeat the layout of drawEntries in numbers, so a change to the heading or the row spacing
    // must be carried over here.
    if (Game::mouseY < 88 || Game::mouseY > 426) return;
    const Hiscore::Entry& e = Hiscore::entry(table, (Game::mouseY - 87) / 17);
    // A zero in the first date field marks an entry without a recording date, and no details are
    // shown for it.
    if (e.recordedAt[0] == 0) return;
    char line[128];
    std::snprintf(line, sizeof line, "DATE OF RECORDING: %0d %0d %d", e.recordedAt[3],
                  e.recordedAt[1], e.recordedAt[0]);
    DrawTextSmall(line, Text::kCentre, 440, 1);
    gap(2);
    // No shots count as one, to avoid dividing by zero. The hits are multiplied by 100 first, in
    // 64 bits, so 45 of 60 gives 75 and not 0; anything above 100 is held there.
    const long long fired = e.shotsFired == 0 ? 1 : e.shotsFired;
    long long rate = (long long)e.shotsHit * 100 / fired;
    if (rate > 100) rate = 100;
    std::snprintf(line, sizeof line,
                  "NUMBER OF BULLETS FIRED: %d    NUMBER OF HITS: %d   HIT RATE: %d%%",
                  e.shotsFired, e.shotsHit, (int)rate);
    DrawTextSmall(line, Text::kCentre, Text::kContinue, 1);
    // Time trials show neither a duration nor a rank.
    if (table == Hiscore::TimeTrial) return;
    gap(2);
    // A duration, not a date: whole hours, however many days they make.
    const Hiscore::CivilTime t = Hiscore::fromFileTime(e.duration);
    // Minutes and seconds come from the converted time, but its hour starts again each day: a game
    // of 26 hours would read 2 there, while this division gives 26.
    const long long hours = e.duration > 0 ? e.duration / kTicksPerHour : 0;
    std::snprintf(line, sizeof line, "GAME LASTED: %lld HOURS, %d MINUTES, %d SECONDS", hours,
                  t.minute, t.second);
    DrawTextSmall(line, Text::kCentre, Text::kContinue, 1);
    std::snprintf(line, sizeof line, "RANK : %s", Hiscore::kRankNames[shownRank(e.rank)]);
    DrawTextSmall(line, Text::kCentre, Text::kContinue, 1);
}

// Looks for the submit button among the buttons in use, so that the page, drawn again and again,
// adds it only once.
bool submitButtonAdded() {
    for (const MenuButton& b : menuButtons)
        if (b.used == 1 && b.id == HelpPages::kSubmitButton) return true;
    return false;
}

}  // namespace

namespace HelpPages {

// Writes the play time with the largest unit that is needed. Negative ticks count as zero.
void playTimeLine(long long ticks, char* out, size_t size) {
    if (ticks < 0) ticks = 0;
    const Hiscore::CivilTime t = Hiscore::fromFileTime(ticks);
    // A duration, not a date: whole days, not the calendar's month and day.
    const long long days = ticks / kTicksPerDay;
    // The tests run from the smallest unit to the largest, and a later one overwrites the line.
    // Exactly two hours first gives the text for no time, since minutes and seconds are zero, and
    // then the hours replace it; the order must stay.
    if (t.minute == 0 && t.second == 0) std::snprintf(out, size, "NO GAME TIME RECORDED");
    if (t.minute == 0 && t.second > 0)
        std::snprintf(out, size, "TOTAL GAME TIME : %02d SECONDS", t.second);
    if (t.minute > 0)
        std::snprintf(out, size, "TOTAL GAME TIME : %02d MINUTES. %02d SECONDS", t.minute,
                      t.second);
    if (t.hour > 0)
        std::snprintf(out, size, "TOTAL GAME TIME : %2d HOURS. %02d MINUTES. %02d SECONDS", t.hour,
                      t.minute, t.second);
    if (days > 0)
        std::snprintf(out, size,
                      "TOTAL GAME TIME : %1lld DAYS. %2d HOURS. %02d MINUTES. %02d SECONDS", days,
                      t.hour, t.minute, t.second);
}

// Frees the card's picture. The dialog was given a plain pointer to it, so the card must no longer
// be drawn afterwards.
void releaseCard() { gCardPicture.reset(); }

}  // namespace HelpPages

// Draws the credits and the play statistics, then handles the links.
void HelpAboutTheGame() {
    beginPage("@@ABOUT THE GAME", 256, 498, false);
    gap(34);
    DrawTextMedium("KORVANTH VERSION 1.35", Text::kCentre, Text::kContinue, 0);
    gap(8);
    for (const CreditLine& c : kCredits) {
        DrawTextSmall(c.text, Text::kCentre, Text::kContinue, c.colour);
        gap(c.gapAfter);
    }
    char line[96];
    std::snprintf(line, sizeof line, "TOTAL GAMES PLAYED: %-4d",
                  Settings::getInt(Settings::gamesPlayed));
    DrawTextMedium(line, Text::kCentre, Text::kContinue, 6);
    gap(3);
    HelpPages::playTimeLine(playTime(), line, sizeof line);
    DrawTextMedium(line, Text::kCentre, Text::kContinue, 6);
    gap(30);
    // Has to follow the credits: it works on the link rectangles in Text::links, which belong to
    // the text drawn above.
    aboutLinks();
    endPage(false);
}

// Shows the mission text as a block, left-aligned although each line is drawn centred.
void HelpTheMission() {
    static const struct {
        const char* text;
        int gapAfter;
    } kLines[] = {
        {"GUIDE YOUR SHIP THROUGH WAVES OF", 0},
        {"ALIEN ATTACKERS. SHOOT AND DESTROY", 0},
        {"ALL ENEMIES, LOOK OUT FOR KAMIKAZE", 0},
        {"ATTACKERS AND METEOR STORMS.", 10},
        {"GET EXTRA WEAPONS FOR A BETTER SHIP", 0},
        {"AND A HIGHER SCORE.", 10},
        {"LOOK OUT FOR ENEMY SECRETS AND TRY", 0},
        {"AND FIND ALL THE HIDDEN BONUSES.", 10},
        {"HAVE FUN.....", 0},
    };
    beginPage("THE MISSION", 277, 477, true);
    gap(40);
    char padded[40];
    for (const auto& l : kLines) {
        // Padding to 35 characters, the length of the longest line, gives all lines the same width
        // and so the same left edge.
        std::snprintf(padded, sizeof padded, "%-35s", l.text);
        DrawTextMedium(padded, Text::kCentre, Text::kContinue, 1);
        gap(l.gapAfter);
    }
    endPage(false);
}

// Lists the keys and settings; of the pages here it is the one that shows the button panel.
void HelpGameControls() {
    beginPage("GAME CONTROLS", 263, 491, true);
    gap(25);
    drawSettingRows();
    drawOptionRows();
    drawControlHints();
    endPage(true);
}

// Takes the animation step before drawing, so all icons of one frame show the same picture.
void HelpBonusesAndWeapons() {
    advanceBonusFrame();
    beginPage("BONUSES AND WEAPONS", 221, 533, true);
    gap(30);
    drawBonusLines();
    drawCoins();
    drawRankMarkers();
    endPage(false);
}

// Draws the table chosen in Game::hiscoreTable, the details of a held row, and the button for
// submitting scores where that is available.
void ScreenHallOfFame() {
    // A saved mode is put back once; -1 means none is waiting.
    if (Game::savedMode != -1) {
        Game::mode = Game::savedMode;
        Game::savedMode = -1;
    }
    beginPage("HALL OF FAME", 270, 484, false);
    gap(30);
    const int table = Game::hiscoreTable;
    // A table outside 0..5 (a bad setting or file) shows no rows.
    if (table < 0 || table >= Hiscore::kTables) {
        gap(45);
    } else {
        DrawTextMedium(kTableTitles[table], Text::kCentre, Text::kContinue, 5);
        gap(15);
        drawEntries(table);
        gap(20);
        drawDetails(table);
    }
    // From here the positions are fixed, so the lines stay put whether or not the details above
    // were drawn.
    FrontendHooks::drawOnlineHofStatus(464);
    DrawTextSmall("PRESS UP OR DOWN TO CHANGE HALL OF FAME", Text::kCentre, 488, 3);
    DrawTextSmall("HOLD MOUSEPOINTER OVER SCORE AND PRESS LEFT MOUSEBUTTON FOR MORE INFO",
                  Text::kCentre, Text::kContinue, 3);
    if (FrontendHooks::onlineHofAvailable()) {
        if (!submitButtonAdded())
            AddMenuButton(-1, 516, "SUBMIT HISCORE TO ONLINE HALL OF FAME", MenuButtons::kSubmit,
                          HelpPages::kSubmitButton, -1, 2);
        DrawMenuButtons(MenuButtons::kSubmit);
    }
    endPage(false);
}

// Writes one player's bindings as a single line. Any player other than 1 is taken as the first,
// shown as PL1.
void InputSummary(int player, char buffer[kInputSummarySize]) {
    const int p = player == 1 ? 1 : 0;
    // The second player's settings lie 4 bytes after the first's, so adding this to a key selects
    // the player.
    const uint32_t row = 4 * (uint32_t)p;
    const bool joystick = Settings::getInt(Settings::inputDevice + row) != 0;
    // The binding names share one buffer per kind: each is copied at once.
    char left[24], right[24], fire[24], fire2[24];
    if (joystick) {
        std::snprintf(left, sizeof left, "X AXIS LEFT");
        std::snprintf(right, sizeof right, "X AXIS RIGHT");
        trimmedName(InputBindingName(1, Settings::getInt(Settings::buttonFire + row)), fire,
                    sizeof fire, false);
        trimmedName(InputBindingName(1, Settings::getInt(Settings::buttonRocket + row)), fire2,
                    sizeof fire2, false);
    } else {
        // Only this name loses its leading blanks as well.
        trimmedName(InputBindingName(0, Settings::getInt(Settings::keyLeft + row)), left,
                    sizeof left, true);
        trimmedName(InputBindingName(0, Settings::getInt(Settings::keyRight + row)), right,
                    sizeof right, false);
        trimmedName(InputBindingName(0, Settings::getInt(Settings::keyFire + row)), fire,
                    sizeof fire, false);
        trimmedName(InputBindingName(0, Settings::getInt(Settings::keyRocket + row)), fire2,
                    sizeof fire2, false);
    }
    std::snprintf(buffer, kInputSummarySize,
                  "PL%d: MOVE LEFT:%s   MOVE RIGHT:%s   FIRE:%s   FIRE2:%s", p + 1, left, right,
                  fire, fire2);
}

// Opens a dialog with a title, a picture and up to two links. The picture is optional: without a
// pack, or when loading fails, the card opens without it.
void OpenCard(const char* title, const char* pictureFile, const char* mailLink,
              const char* webLink) {
    // Replacing the pointer frees the picture of the card before, so only one card's picture
    // exists at a time.
    gCardPicture = std::make_unique<Graphic>();
    if (!Game::pac || !gCardPicture->load(*Game::pac, pictureFile)) gCardPicture.reset();
    const int d =
        DialogCreate(Dialogs::kCentred, Dialogs::kCentred, 300, 300, Dialogs::Style::Sliding);
    // With no free dialog slot nothing opens; the picture stays loaded until the next card or
    // releaseCard.
    if (d < 0) return;
    DialogAddText(Dialogs::kCentred, 20, d, title, 4);
    if (gCardPicture) DialogAddImage(Dialogs::kCentred, 35, 190, 200, d, gCardPicture.get());
    // Null and empty both mean no link. The two positions are fixed, so a single link stays on its
    // own side.
    if (mailLink && *mailLink) DialogAddLink(55, 246, d, 1, "EMAIL", mailLink, 4, 1);
    if (webLink && *webLink) DialogAddLink(180, 246, d, 2, "WEB PAGE", webLink, 4, 1);
    // The dialog system closes the card itself for this id, so no screen has to watch for the
    // click. As the default button it also answers Return.
    DialogAddButton(Dialogs::kCentred, 265, d, Dialogs::kCloseButton, "   CLOSE   ", 1);
    DialogSetDefaultButton(d, Dialogs::kCloseButton);
}

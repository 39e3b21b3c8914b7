// The meteor storm: thirty meteor slots falling past the ship, the throttle
// on the fire button, the distance to fly and the reward of a finished run;
// then its results screen.
#include "flow/meteor_storm.h"

#include <algorithm>
#include <cstdio>

#include "game/game.h"
#include "flow/skip_wait.h"
#include "audio/music.h"
#include "audio/sfx.h"
#include "audio/voices.h"
#include "flow/bonus_stage.h"
#include "flow/debug_keys.h"
#include "game/game_state.h"
#include "play/level.h"
#include "flow/game_screen.h"
#include "flow/gem_drop.h"
#include "flow/update_phase.h"
#include "play/effects.h"
#include "play/flares.h"
#include "play/hits.h"
#include "play/hud.h"
#include "play/pickups.h"
#include "play/player.h"
#include "play/ship_draw.h"
#include "records/profile_stats.h"
#include "records/profiles.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/layers.h"
#include "resources/meteor_rocks.h"
#include "resources/random.h"
#include "resources/settings.h"
#include "resources/text.h"

namespace Specials {

namespace {

// Odds of the six bonus frames: $50, $100, $250, 1000, 5000, 10000 points.
constexpr int kBonusWeights[6] = {50, 30, 10, 150, 80, 40};

// Gem meteors by colour: points and score site.
constexpr int64_t kValue[3] = {2500, 5000, 10000};
constexpr int kPos[3] = {113, 114, 115};

// Rows run from best to worst in the order stormRewardRow returns. The last number is how long the
// results stay up in ms; 0 keeps the 3000 ms finishStorm has already set.
constexpr StormReward kSober[4] = {
    {10000000, 25000, 106, 10000},
    {5000000, 5000, 107, 8000},
    {1000000, 1000, 108, 0},
    {1000000, 0, 109, 0},
};
// Paid instead of kSober when the pilot was drunk at the finish. Same row order, so one row number
// serves both tables and the titles below.
constexpr StormReward kDrunk[4] = {
    {20000000, 50000, 102, 10000},
    {10000000, 10000, 103, 8000},
    {5000000, 5000, 104, 8000},
    {2000000, 0, 105, 0},
};

const char* const kRewardTitle[2][4] = {
    {"MEGA METEORSTORM BONUS", "EXTREME METEORSTORM BONUS", "SUPER METEORSTORM BONUS",
     "EXTRA METEORSTORM BONUS"},
    {"DRUNK MEGA METEORSTORM BONUS", "DRUNK EXTREME METEORSTORM BONUS",
     "DRUNK SUPER METEORSTORM BONUS", "DRUNK EXTRA METEORSTORM BONUS"},
};
// These amounts are typed by hand and have to be kept in step with kSober and kDrunk. They are
// base amounts: finishStorm multiplies the points, but not the credits, by the score multiplier.
const char* const kRewardLine[2][4] = {
    {"10.000.000 POINTS  AND  25.000 CREDITS", "5.000.000 POINTS  AND  5.000 CREDITS",
     "1.000.000 POINTS  AND  1.000 CREDITS", "1.000.000 POINTS"},
    {"20.000.000 POINTS  AND  50.000 CREDITS", "10.000.000 POINTS  AND  10.000 CREDITS",
     "5.000.000 POINTS  AND  5.000 CREDITS", "2.000.000 POINTS"},
};

// Below this storm speed a frame counts as slow.
constexpr float kFastSpeed = 30.0f / 7.0f;
// The throttle stops adding once this is reached, so the last step may pass it slightly. It is
// also the full scale of the speed bar and of the points per frame.
constexpr float kTopSpeed = 15.0f;

Meteor gMeteors[kMeteorSlots];
StormState gStorm;
// The next number to be spoken; 3 at the start of a storm, 0 when all are said.
int gStormCountdown = 0;
// True while introUntil lies ahead, at the start of the storm and again on the results. Banner
// texts show only while it is set, and collisions are off.
bool gMeteorIntro = false;
// Set once the meter has been sent in, so that introFrame does not restart the slide on each frame
// of the intro.
bool gMeterShown = false;
// The percentage gPercentText was last formatted for; -1 matches no real value and forces the
// first formatting.
int gPercentShown = -1;
char gPercentText[8] = "";

uint32_t now() { return uint32_t(Game::now); }
bool together() { return Game::mode == Game::Mode::Together; }
// Strictly later than startsAt: on that very millisecond the field still stands.
bool flightStarted() { return gStorm.startsAt < now(); }
Player& stormer() { return Game::players[Game::current & 3]; }

// Only a single game, or a time trial if asked for, with a profile selected and no demo running
// may write to a profile.
bool profileCounts(bool timeTrialToo) {
    const bool mode =
        Game::mode == Game::Mode::Single || (timeTrialToo && Game::mode == Game::Mode::TimeTrial);
    return mode && ProfileSlot::current != -1 && !Game::showDemo;
}

// The cap comes before the record, so maxCash never takes in money the player was not allowed to
// keep.
void capMoney(Player& p) {
    if (p.money > p.memoryMoneyMax) p.money = p.memoryMoneyMax;
    if (Pickups::maxCash < p.money) Pickups::maxCash = p.money;
}

void slideMeterIn() {
    Hud::meteorMeterY = 550.0f;
    Hud::meteorMeterStep = 35.0f;
    Hud::meteorMeterIn = true;
    gMeterShown = true;
}

void slideMeterOut() {
    Hud::meteorMeterStep = 0.02f;
    Hud::meteorMeterIn = false;
}

// Walks the weights, taking each one off the draw until the rest fits. A draw of 60 passes the
// first weight (50), leaves 10, and 10 fits in 30: frame 1, the $100. The bound of 5 makes the
// last frame take whatever is left.
int bonusFrame() {
    int rest = RandomInt(0, 359);
    int frame = 0;
    while (frame < 5 && kBonusWeights[frame] < rest) rest -= kBonusWeights[frame++];
    return frame;
}

// Keeps the frame in two forms: position and size for drawing and the box test, and left, top,
// right, bottom for Hits::masksTouch.
void setFrame(Meteor& m, int x, int y, int w, int h) {
    m.srcX = x;
    m.srcY = y;
    m.width = w;
    m.height = h;
    m.rect[0] = x;
    m.rect[1] = y;
    m.rect[2] = x + w;
    m.rect[3] = y + h;
}

// Fills in a slot but neither activates nor counts it; spawnInFreeSlot does both. The difficulty's
// chance decides between a prize and a rock, then about half of the prizes are gems.
void spawnMeteor(Meteor& m) {
    if (RandomInt(0, 99) < Game::difficulty.bonusMeteorChance) {
        if (RandomInt(0, 99) > 49) {
            m.picture = Gfx::meteorbonuses;
            m.hitMask = nullptr;
            m.maskWidth = 384;
            m.maskHeight = 370;
            setFrame(m, 64 * bonusFrame(), 0, 64, 37);
            m.kind = MeteorKind::Bonus;
        } else {
            m.picture = Gfx::diamantbig;
            m.hitMask = Gfx::diamantbigHitmask;
            m.maskWidth = 240;
            m.maskHeight = 561;
            setFrame(m, 80 * RandomInt(0, 3), 0, 80, 51);
            m.kind = MeteorKind::Gem;
        }
        m.animWait = 5.0f;
        m.passVolume = 0;
    } else {
        // The pass volume below is cut at 255: a rock of 60 x 50 gets 77, one of 100 x 100 would
        // get 259 and is held at 255.
        m.picture = Gfx::meteors;
        m.hitMask = Gfx::meteorsHitmask;
        m.maskWidth = 624;
        m.maskHeight = 717;
        const MeteorRocks::Frame& k = MeteorRocks::kFrames[RandomInt(0, MeteorRocks::kCount)];
        setFrame(m, k.x, k.y, k.w, k.h);
        m.kind = MeteorKind::Rock;
        // As loud as the rock is large.
        m.passVolume = std::min(255, int(float(k.h * k.w) * 0.02590673603117466f));
    }
    // Starts well above the screen, at varying heights, so that meteors spawned close together
    // still arrive spread out. Speeds are per frame at a speedScale of 1.
    m.x = RandomFloat(-30, 700);
    m.y = RandomFloat(-700, -200);
    m.vx = RandomFloat(-0.3f, 0.3f);
    m.fallSpeed = RandomFloat(1, 4);
}

// A meteor in the lowest free slot; only rocks count toward the limit.
void spawnInFreeSlot() {
    // With every slot taken nothing is spawned and no count changes; the callers do not learn of
    // it.
    for (Meteor& m : gMeteors) {
        if (m.active) continue;
        spawnMeteor(m);
        m.active = 1;
        // Balanced by the decrement in moveMeteors when the rock leaves at the bottom. If the two
        // drift apart, the field empties or overfills.
        if (m.kind == MeteorKind::Rock) ++gStorm.meteorsFalling;
        return;
    }
}

// Without a sucker the tint is a plain draw and no medal is given. With several, A wins over B and
// B over C: A fixes tint 1, and B never yields 1 because a drawn 1 becomes 2.
int rockTint(const Player& p) {
    if (!p.suckerA && !p.suckerB && !p.suckerC) return RandomInt(0, 3);
    Hits::medal(10);
    if (p.suckerA) return 1;
    if (p.suckerB) {
        const int tint = RandomInt(0, 2);
        return tint == 1 ? 2 : tint;
    }
    return RandomInt(0, 2);
}

// The colour is set on the shared rock picture, not on single meteors, so one call tints every
// rock drawn afterwards. Any tint other than 0 or 1 gets the last colour.
void tintRocks(int tint) {
    if (!Gfx::meteors) return;
    if (tint == 0)
        Gfx::meteors->setBlitColor(1.0f, 0.8f, 0.8f, 1.0f);
    else if (tint == 1)
        Gfx::meteors->setBlitColor(0.8f, 1.0f, 0.8f, 1.0f);
    else
        Gfx::meteors->setBlitColor(0.8f, 0.8f, 1.0f, 1.0f);
}

// The difference is unsigned: once startsAt has passed it wraps to a huge value and no test below
// holds. The tests follow one another without else, so after a long frame several numbers can be
// said at once and the order is still kept.
void countdownVoices() {
    const uint32_t t = gStorm.startsAt - now();
    if (t < 2000 && gStormCountdown == 3) {
        Voices::say(Voices::sample("three"), 0, 1);
        gStormCountdown = 2;
    }
    if (t < 1000 && gStormCountdown == 2) {
        Voices::say(Voices::sample("two"), 0, 2);
        gStormCountdown = 1;
    }
    if (t < 10 && gStormCountdown == 1) {
        Voices::say(Voices::sample("one"), 0, 3);
        gStormCountdown = 0;
    }
}

void moveMeteors() {
    const float s = Game::speedScale;
    // What all meteors share; each adds its own fallSpeed on top.
    const float push = gStorm.drift + gStorm.speed;
    for (Meteor& m : gMeteors) {
        if (!m.active) continue;
        m.x += m.vx * s;
        if (m.kind == MeteorKind::Rock) {
            if (m.y <= -40 && m.y + m.fallSpeed + push >= -40)
                PlaySampleEx(Sfx::meteorpass, 15000, m.passVolume, PanAt(int(m.x)));
            m.y += (gStorm.drift + m.fallSpeed + gStorm.speed) * s;
            if (m.y > 600) {
                // The slot has to be freed before the respawn. The lowest free slot is then this
                // one or an earlier one, which the loop has already passed, so the newcomer is not
                // moved until the next frame.
                m.active = 0;
                const int before = gStorm.meteorsFalling--;
                // Replaces the rock at once only if the count before it left was within the limit:
                // with 4 allowed, the fourth is replaced, but a fifth just leaves.
                if (before <= int(gStorm.meteorsAllowed)) spawnInFreeSlot();
            }
            continue;
        }
        // Prizes fall like rocks but were never counted, so leaving the screen only frees the
        // slot.
        m.y += (gStorm.speed + m.fallSpeed + gStorm.drift) * s;
        if (m.y > 600) m.active = 0;
        m.animWait -= s;
        if (m.animWait < 0) {
            m.animWait = 5.0f;
            const int sheet = m.kind == MeteorKind::Bonus ? 370 : 561;
            // The animation steps down the sheet, 10 frames of 37 for a bonus and 11 of 51 for a
            // gem, then wraps. srcX has to stay as spawned, since it tells the catch code which
            // prize this is.
            m.srcY += m.height;
            if (m.srcY >= sheet) m.srcY = 0;
        }
    }
}

void countFlight(Player& p, int slot) {
    const float s = Game::speedScale;
    // Drift grows with flying time alone, so even a ship that brakes to a standstill meets ever
    // faster meteors.
    gStorm.drift += 0.0012f * s;
    if (gStorm.speed < kFastSpeed)
        ++gStorm.slowFrames;
    else
        ++gStorm.fastFrames;
    // The share is slow against fast frames, not against all frames: 10 slow and 1000 fast give
    // 99. Asking for fewer slow than fast frames also rules out a division by zero, and an equal
    // or worse run gets 0.
    gStorm.speedPercent =
        gStorm.slowFrames < gStorm.fastFrames
            ? (1.0f - float(gStorm.slowFrames) / float(gStorm.fastFrames)) * 100.0f
            : 0.0f;
    // A reference, so a multiplier below 1 is raised for good, not just for this sum.
    int64_t& m = Game::scoreMultiplier[slot];
    if (m < 1) m = 1;
    // The bar height is cut to a whole number before the factor of 10, keeping the base a multiple
    // of 10: speed 5 gives 16 and so 170, top speed gives 510, standstill 10.
    const int64_t points = (int64_t(gStorm.speed / kTopSpeed * 50.0f) * 10 + 10) * m;
    Hits::addScore(slot, points, 101);
    p.stormScore += points;
    // The constant 3 brings the end nearer even at speed 0, so braking cannot hold the storm open.
    // At speed 5 and a speedScale of 1 a frame takes off 5.5.
    gStorm.distance -= (gStorm.speed * 0.5f + 3.0f) * s;
    Hud::meteorMeterValue = int(gStorm.distance);
}

// Has to run after finishStorm has set gStorm.drunk. The profile's medal bits are tested first so
// that a medal already held is not given again.
void stormMedals(Player& p) {
    const float percent = gStorm.speedPercent;
    const bool counts = profileCounts(false);
    const int profile = ProfileSlot::current;
    if (counts && gStorm.drunk && percent >= 99.0f && !(ProfileStats::medals(profile) & 1))
        ProfileStats::planetRanks(profile, 1);
    if (percent >= 99.0f) {
        // The run of top storms is counted in every mode, though only a counting profile is
        // rewarded at exactly five. A finish below 99 or a crash starts it over.
        ++p.topStormsInRow;
        if (counts && p.topStormsInRow == 5 && !(ProfileStats::medals(profile) & 2))
            ProfileStats::planetRanks(profile, 2);
    } else {
        p.topStormsInRow = 0;
    }
    if (counts && gStorm.drunk && percent > 90.0f) Hits::medal(28);
}

void finishStorm(Player& p, int slot) {
    // Taken once here so that reward, medals and the results texts agree, even if the drunk time
    // changes while the results are up.
    gStorm.drunk = p.drunkUntil != 0;
    if (profileCounts(true)) {
        GameStats::stormClockStop();
        if (Game::mode == Game::Mode::Single)
            ProfileStats::fastestStormTime(ProfileSlot::current, GameStats::fastestStorm);
    }
    Game::blockInput(500);
    gStorm.introUntil = now() + 3000;
    // Exactly 0 is the mark by which drawStormTexts knows a finished storm; a crash leaves 1
    // instead.
    gStorm.distance = 0;
    // The next storm is longer by this much, as startMeteorStorm loads its distance from here. A
    // crash does not add it.
    p.stormDistance += 134;
    p.starSpeedY = p.stormStarSpeed;
    finishWave(p);
    clearField();
    stormMedals(p);
    const StormReward& r =
        stormReward(stormRewardRow(gStorm.speedPercent, gStorm.slowed), gStorm.drunk);
    const int64_t m = Game::scoreMultiplier[slot];
    const int64_t points = r.points * m;
    p.stormScore += points;
    Hits::addScore(slot, points, r.site);
    p.money += r.credits;
    // Has to follow the 3000 ms set above, which it replaces for rewards with a longer display of
    // their own.
    if (r.resultsMs != 0) gStorm.introUntil = now() + uint32_t(r.resultsMs);
    Hud::refreshMoney();
    if (m >= 2) Hits::medal(4);
    capMoney(p);
    Game::phase = Game::Phase::MeteorResults;
}

// Ends the storm without a reward: stormScore is kept and shown, but no credits, medals or longer
// next distance follow. The ending is the normal one, through meteorResultsFrame.
void crash(Player& p) {
    p.topStormsInRow = 0;
    Effects::startBackgroundFlash(0);
    Game::blockInput(500);
    gStorm.distance = 1;
    p.starSpeedY = p.stormStarSpeed;
    clearField();
    Level::startHurryUp();
    gStorm.introUntil = now() + 3000;
    Game::phase = Game::Phase::MeteorResults;
    slideMeterOut();
    SpawnDebris(p.x + 16, p.y + 16, 400, 255, 0, 0);
    if (Settings::getInt(Settings::flareEffects) != 0) {
        // One draw per statement: the order of the draws is part of the game.
        const float life = RandomFloat(10, 20);
        const int blue = RandomInt(150, 255);
        const int green = RandomInt(0, 150);
        const int red = RandomInt(150, 255);
        const float rotation = RandomFloat(0, 359);
        const float sizeStep = RandomFloat(50.8f, 80.6f);
        const float size = RandomFloat(5, 10);
        SpawnFlare(Gfx::flare[3], int(p.x + 16), int(p.y + 16), size, sizeStep, rotation, 0, 0, red,
                   green, blue, 600, life, 0, -1, 0, 0, nullptr, nullptr, 0);
    }
    PlaySampleEx(Sfx::thumpBig, 30000, 255, 0);
}

// In Together both players are updated, since either may have flown the storm; otherwise only the
// current one.
void bestStormScores() {
    if (together()) {
        for (int slot = 0; slot < 2; ++slot) {
            Player& q = Game::players[slot];
            q.bestStormScore = std::max(q.bestStormScore, q.stormScore);
        }
    } else {
        Player& p = stormer();
        p.bestStormScore = std::max(p.bestStormScore, p.stormScore);
    }
}

// The counterpart of saveWarp in startMeteorStorm. It is needed on both ways out, after the
// results and when a gem drop cuts the storm short.
void restoreStormWarp() {
    if (together())
        restoreWarp(Game::players[Hud::stormPlayer & 3], Game::players[0]);
    else
        restoreWarp(stormer(), stormer());
}

// The prize is read from the frame's column, 64 pixels each: frame 3 was placed at 192 and pays
// 1000 points. Points take the multiplier, money does not.
void catchBonus(Player& p, int slot, const Meteor& m) {
    const int64_t mult = Game::scoreMultiplier[slot];
    switch (m.srcX) {
        case 0:
            p.money += 50;
            break;
        case 64:
            p.money += 100;
            break;
        case 128:
            p.money += 250;
            break;
        case 192:
            Hits::addScore(slot, mult * 1000, 110);
            p.stormScore += mult * 1000;
            break;
        case 256:
            Hits::addScore(slot, mult * 5000, 111);
            p.stormScore += mult * 5000;
            break;
        case 320:
            Hits::addScore(slot, mult * 10000, 112);
            p.stormScore += mult * 10000;
            break;
        default:
            break;
    }
    Hud::refreshMoney();
    capMoney(p);
    PlaySampleEx(Sfx::bing, -1, 255, 0);
}

void catchGemMeteor(Player& p, int slot, const Meteor& m) {
    // Columns are 80 wide, so srcX 160 is colour 2 and pays 10000; the modulo keeps the index
    // inside the three-entry tables.
    const int colour = (m.srcX / 80) % 3;
    const int64_t points = Game::scoreMultiplier[slot] * kValue[colour];
    Hits::addScore(slot, points, kPos[colour]);
    p.stormScore += points;
    // The popup shows the value before the multiplier, while the score gets the multiplied points.
    SpawnScorePopup(int(m.x) + 20, int(m.y) + 20, kValue[colour], false);
    // A gem drop replaces the rest of the storm and skips its results phase, so the closing work
    // of meteorResultsFrame, best scores and warp, has to be done here.
    if (addGems(5, false)) {
        startGemDrop();
        Hud::meteorMeterY = 550.0f;
        Hud::meteorMeterStep = 35.0f;
        Hud::meteorMeterIn = true;
        // A time already past, so the storm's meter does not linger on the gem drop.
        Hud::meteorMeterUntil = now() - 100;
        gMeterShown = false;
        bestStormScores();
        restoreStormWarp();
        Game::mouseActive = false;
    }
    Voices::say(Voices::sample("bonus"), 50, 0);
    PlaySampleEx(Sfx::bell1, RandomInt(22000, 32000), 255, PanAt(319));
}

void shipVsMeteors(Player& p, int slot) {
    const int sx = int(p.x), sy = int(p.y);
    const int detail = Settings::getInt(Settings::collisionDetection);
    for (Meteor& m : gMeteors) {
        // A crash or a gem drop ends the storm; the rest of the field stays untouched.
        if (Game::phase != Game::Phase::MeteorStorm) return;
        if (!m.active) continue;
        // Cut to whole pixels just as meteorScreen draws them, so the test matches what is seen.
        // The cheap box test against the 40 x 27 ship comes first and spares most meteors the mask
        // test.
        const int mx = int(m.x), my = int(m.y);
        if (!(mx < sx + 40 && sx < mx + m.width && my < sy + 27 && sy < my + m.height)) continue;
        if (!Hits::masksTouch(mx, my, mx + m.width, my + m.height, sx, sy, sx + 40, sy + 27,
                              m.hitMask, p.hitmask, m.rect, p.srcRect, m.maskWidth, p.maskWidth,
                              m.maskHeight, p.maskHeight, detail))
            continue;
        if (m.kind == MeteorKind::Rock) {
            // With the god switch on, the rock is left active and simply flies through the ship.
            if (!DebugSwitches::god()) crash(p);
            continue;
        }
        // Freed before the payout so it cannot be caught twice. meteorsFalling stays as it is,
        // because only rocks are in it.
        m.active = 0;
        if (m.kind == MeteorKind::Bonus)
            catchBonus(p, slot, m);
        else
            catchGemMeteor(p, slot, m);
    }
}

// Shared by the storm and its results. A skip moves introUntil to now, so the test after it ends
// the intro in the same frame; startsAt is not moved, and the countdown runs its full time.
void introFrame() {
    if (now() < gStorm.introUntil && SkipWait::pressed(true)) gStorm.introUntil = now();
    if (!(now() < gStorm.introUntil)) {
        gMeteorIntro = false;
        introFlareKill = 1;
        Game::inputBlocked = false;
        return;
    }
    if (!gMeterShown) slideMeterIn();
    gMeteorIntro = true;
    introFlareKill = 0;
}

void drawStormTexts() {
    if (together()) Game::current = Hud::stormPlayer;
    Hud::meteorMeterUntil = now() + 3000;
    if (!gMeteorIntro) return;
    char line[64];
    const int percent = int(gStorm.speedPercent);
    const Player& p = stormer();
    // The distance doubles as the state: above 1 the storm is about to start, 0 is finished, 1 is
    // crashed. Comparing floats exactly works because 0 and 1 are assigned, not computed, and the
    // intro flag is off during the flight.
    if (gStorm.distance > 1) {
        drawBand(Band::StormIntro);
        DrawTextMedium("M E T E O R S T O R M", -5000, 278, 0);
        DrawTextMedium("G E T   R E A D Y", -5000, 310, 0);
    } else if (gStorm.distance == 0) {
        drawBand(Band::StormFinished);
        // Worked out again from the values finishStorm used, which stay unchanged during the
        // results, so the title names the reward that was paid.
        const int row = stormRewardRow(gStorm.speedPercent, gStorm.slowed);
        const int drunk = gStorm.drunk ? 1 : 0;
        DrawTextMedium(kRewardTitle[drunk][row], -5000, 256, 0);
        DrawTextMedium(kRewardLine[drunk][row], -5000, 284, 3);
        std::snprintf(line, sizeof line, "METEOR BONUS  %lld POINTS", (long long)p.stormScore);
        DrawTextMedium(line, -5000, 312, 1);
        std::snprintf(line, sizeof line, "SPEED PERCENTAGE  %d", percent);
        DrawTextMedium(line, -5000, 344, 1);
    } else if (gStorm.distance == 1) {
        drawBand(Band::StormIntro);
        DrawTextMedium("METEORSTORM BONUS", -5000, 278, 0);
        std::snprintf(line, sizeof line, "%lld POINTS", (long long)p.stormScore);
        DrawTextMedium(line, -5000, 300, 1);
        std::snprintf(line, sizeof line, "SPEED PERCENTAGE  %d", percent);
        DrawTextMedium(line, -5000, 322, 1);
    }
}

void drawSpeedBar() {
    const Player& p = Game::players[(together() ? Hud::stormPlayer : Game::current) & 3];
    const int bx = int(p.x + 40), by = int(p.y + 25);
    BlitClipped(bx, by + 2, Gfx::div, 48, 176, 16, 6);
    const float top = gStorm.speed / kTopSpeed * 50.0f;
    // One line every 2 pixels, with the source row moving up 2 for each seventh of the bar. At
    // speed 7.5 the bar reaches 25: 13 lines, the last one taken from row 168.
    for (int g = 0; float(g) < top; g += 2)
        BlitClipped(bx, by - g, Gfx::div, 48, 174 - 2 * int(float(g) / 7.142857f), 16, 1);
    const int percent = int(gStorm.speedPercent);
    if (percent != gPercentShown) {
        gPercentShown = percent;
        std::snprintf(gPercentText, sizeof gPercentText, "%3d%%", percent);
    }
    DrawTextSmallAlt(gPercentText, bx - 2, by + 10, 1);
}

}  // namespace

// The top row needs a run with no slow frame and no marked braking: 100 percent with slowed set
// falls to row 1, as does 99.5, which is cut to 99.
int stormRewardRow(float percent, bool slowed) {
    if (int(percent) == 100 && !slowed) return 0;
    if (percent >= 99.0f) return 1;
    if (percent >= 90.0f) return 2;
    return 3;
}

const StormReward& stormReward(int row, bool drunk) {
    const int r = std::clamp(row, 0, 3);
    return drunk ? kDrunk[r] : kSober[r];
}

void startMeteorStorm() {
    const int slot = Game::current & 3;
    Player& p = Game::players[slot];
    StopGameLoops();
    p.mirrorUntil = 0;
    if (p.bonusLevel) p.bonusKills = p.waveTotal;
    int table = slot;
    if (together()) {
        Hud::stormPlayer = slot;
        table = 0;
    }
    // Has to happen before the storm alters the warp; restoreStormWarp brings it back.
    saveWarp(p);
    releaseSideShips(slot, table);
    for (Pickup& k : Pickups::pickups) k.active = 0;
    gStorm.colour = rockTint(p);
    tintRocks(gStorm.colour);
    // A float because it grows by fractions each frame; only its whole part limits the rocks.
    gStorm.meteorsAllowed = 4.0f;
    Hud::meteorMeterValue = p.stormDistance;
    gStorm.distance = float(p.stormDistance);
    // One second after the intro would end, so the ship can already move before the meteors do.
    gStorm.startsAt = now() + 4000;
    gStormCountdown = 3;
    // The star speed before the storm, kept as the base meteorFrame adds to and crash goes back
    // to.
    p.stormStarSpeed = p.starSpeedY;
    gStorm.drift = 1.5f;
    // Just above kFastSpeed, so a pilot who never brakes has no slow frames.
    gStorm.speed = 5.0f;
    // Slots and rock count are cleared together, or rocks of an earlier storm would take up the
    // new limit.
    for (Meteor& m : gMeteors) m.active = 0;
    gStorm.meteorsFalling = 0;
    if (p.stormMultiplierOn) DropMeteorStormBonus();
    stageMusic(MusicKind::MeteorStorm, "meteor");
    gStorm.introUntil = now() + 3000;
    p.stormScore = 0;
    Effects::startBackgroundFlash(1);
    Game::inputBlocked = false;
    Game::phase = Game::Phase::MeteorStorm;
    Voices::say(Voices::sample("meteorstorm"), 50, 0);
}

// Does nothing before the flight starts. Braking is quicker than accelerating, 0.18 against 0.1 a
// frame, and stops at 0. A marked braking stays on record for the whole flight and rules out the
// top reward.
void meteorThrottle(bool accelerate, bool markSlowed) {
    const float s = Game::speedScale;
    if (accelerate) {
        if (flightStarted() && gStorm.speed < kTopSpeed) gStorm.speed += 0.1f * s;
        return;
    }
    if (Game::phase != Game::Phase::MeteorStorm || !flightStarted()) return;
    if (markSlowed) gStorm.slowed = true;
    if (gStorm.speed > 0) gStorm.speed = std::max(0.0f, gStorm.speed - 0.18f * s);
}

float meteorSpeed() { return gStorm.speed; }

// Picks the lowest active meteor of any kind whose bottom is between 0 and 550 and whose centre is
// between 70 and 730, and returns that centre. -1 means none and cannot be mistaken for a target.
float meteorTargetX() {
    const Meteor* best = nullptr;
    for (const Meteor& m : gMeteors) {
        if (!m.active) continue;
        const float bottom = m.y + float(m.height);
        const float cx = m.x + float(m.width) / 2;
        if (bottom >= 550 || cx <= 70 || cx >= 730 || bottom <= 0) continue;
        if (!best || bottom > best->y + float(best->height)) best = &m;
    }
    return best ? best->x + float(best->width) / 2 : -1.0f;
}

// Writes at most max entries, in slot order, and returns how many. The steps repeat the formula of
// moveMeteors, so a change there has to be made here too; before the start they are 0.
int fallingMeteors(Falling* out, int max) {
    const float s = Game::speedScale;
    const bool moving = flightStarted();
    int n = 0;
    for (const Meteor& m : gMeteors) {
        if (n >= max) break;
        if (!m.active) continue;
        Falling& f = out[n++];
        f.x = m.x;
        f.y = m.y;
        f.width = float(m.width);
        f.height = float(m.height);
        f.dx = moving ? m.vx * s : 0.0f;
        f.dy = moving ? (m.fallSpeed + gStorm.drift + gStorm.speed) * s : 0.0f;
        f.kind = m.kind;
    }
    return n;
}

// The order matters: the intro state is settled first, then the field moves and the flight is
// counted, and collisions come last, against the positions the screen will draw.
void meteorFrame() {
    introFrame();
    if (gMeteorIntro && profileCounts(true)) GameStats::stormClockStart();
    UpdateFlares();
    if (together()) Game::current = Hud::stormPlayer;
    const int slot = Game::current & 3;
    Player& p = Game::players[slot];
    const float s = Game::speedScale;
    const bool started = flightStarted();
    if (started)
        gStorm.meteorsAllowed +=
            Game::difficulty.meteorDensityGrowth * (gStorm.speed / 30.0f * s + 1.0f) * s;
    countdownVoices();
    // At most one meteor a frame, so the field fills gradually, already during the countdown.
    // Prizes do not raise the count, so spawning goes on until enough rocks are falling.
    if (gStorm.meteorsFalling < int(gStorm.meteorsAllowed) && gStorm.distance > 0)
        spawnInFreeSlot();
    if (started) moveMeteors();
    if (!started) {
        // Held at zero until the start, so that only frames of the flight itself decide the
        // percentage and the reward.
        gStorm.slowFrames = gStorm.fastFrames = 0;
        gStorm.speedPercent = 0;
        gStorm.slowed = false;
    } else {
        countFlight(p, slot);
        if (gStorm.distance < 0) finishStorm(p, slot);
    }
    p.starSpeedY = 2.0f * (gStorm.drift + gStorm.speed) + p.stormStarSpeed;
    Gameplay::runWarp();
    UpdatePickups();
    UpdatePopups();
    UpdateDebris(s);
    UpdateExplosions();
    Gameplay::runPlayer();
    Hud::meteorMeterUntil = now() + 1000;
    if (!gMeteorIntro) shipVsMeteors(p, slot);
}

// Keeps the scene alive until the intro time runs out or is skipped, then closes the storm once,
// for a finish and a crash alike; the change to Playing ends these calls.
void meteorResultsFrame() {
    Hud::meteorMeterUntil = now() + 10000;
    UpdateFlares();
    introFrame();
    Gameplay::runWarp();
    UpdatePopups();
    UpdateDebris(Game::speedScale);
    UpdateExplosions();
    Gameplay::runPlayer();
    if (gMeteorIntro) return;
    Game::blockInput(500);
    gStorm.distance = 1;
    finishWave(Game::players[together() ? 0 : Game::current & 3]);
    clearField();
    // Only now is stormScore final, with the finishing reward in it.
    bestStormScores();
    restoreStormWarp();
    Level::startHurryUp();
    Game::phase = Game::Phase::Playing;
    // Lets the next storm slide the meter in again.
    gMeterShown = false;
    slideMeterOut();
}

// Draws from back to front: meteors lie under the ship, texts above both. The speed bar waits for
// the end of the intro.
void meteorScreen() {
    Gameplay::drawScreenBackground(true);
    for (const Meteor& m : gMeteors)
        if (m.active) BlitClipped(int(m.x), int(m.y), m.picture, m.srcX, m.srcY, m.width, m.height);
    DrawPickups();
    DrawPlayer();
    DrawPopups();
    Gameplay::drawScreenMessages();
    DrawFlares();
    Effects::drawFlash();
    drawStormTexts();
    if (Game::phase == Game::Phase::Paused) Gameplay::drawScreenPause();
    Gameplay::drawScreenBorders();
    if (!gMeteorIntro) drawSpeedBar();
    Hud::draw();
}

void meteorResultsScreen() {
    Gameplay::drawScreenBackground(true);
    DrawPlayer();
    Gameplay::drawScreenMessages();
    DrawFlares();
    Effects::drawFlash();
    drawStormTexts();
    if (Game::phase == Game::Phase::Paused) Gameplay::drawScreenPause();
    Gameplay::drawScreenBorders();
    drawSpeedBar();
    Hud::draw();
}

// Hands out the live slots. Code that switches a rock on or off here has to adjust meteorsFalling
// as well.
Meteor* meteorSlots() { return gMeteors; }
StormState& stormState() { return gStorm; }

}  // namespace Specials

#pragma once
// The picture table: every fixed picture of the game, loaded in one pass
// when an edition is loaded, and the fixed hit masks. Pictures of earlier
// editions lose their textures but live on until exit, so pointers to them
// that other records hold stay valid.
#include <cstdint>
#include <vector>

class Graphic;
class Pac;

struct GraphicRow {
    Graphic** target;
    const char* file;
    uint8_t additive;  // 1: blend mode Additive
};
constexpr int kGraphicCount = 108;
extern const GraphicRow kGraphics[kGraphicCount];

// A hit mask: one byte per logical pixel of its picture, rows top down;
// zero is empty. An empty vector is a missing mask.
using HitMask = std::vector<uint8_t>;

namespace Gfx {

extern Graphic* abcd3;
extern Graphic* fighter1;
extern Graphic* fighter2;
extern Graphic* abcd2;
extern Graphic* abcd4;
extern Graphic* endfont;
extern Graphic* sparks;
extern Graphic* div;
extern Graphic* flare[36];  // by the number in the file name; 0, 22, 35 stay null
extern Graphic* flareplanet;
extern Graphic* star1;
extern Graphic* star2;
extern Graphic* star3;
extern Graphic* borderEasy;
extern Graphic* border;
extern Graphic* borderHard;
extern Graphic* borderAce;
extern Graphic* weaponsBig;
extern Graphic* bonuses;
extern Graphic* diamant;
extern Graphic* diamantbig;
extern Graphic* marks;
extern Graphic* newlogo3;
extern Graphic* newlogo3GlowDranvik;
extern Graphic* korvanthLogoBird;
extern Graphic* korvanthLogoBirdFlare;
extern Graphic* stars1;
extern Graphic* stars2;
extern Graphic* stars3;
extern Graphic* stars4;
extern Graphic* stars5;
extern Graphic* pause4;
extern Graphic* gameover;
extern Graphic* skalle;
extern Graphic* ranks2;
extern Graphic* ranks3;
extern Graphic* mothership2;
extern Graphic* mothership2Mask;
extern Graphic* beam;
extern Graphic* bird;
extern Graphic* sverd;
extern Graphic* planeter;
extern Graphic* butikk3;
extern Graphic* explo;
extern Graphic* explSmall;
extern Graphic* flare2Alt;
extern Graphic* flareAtmos;
extern Graphic* flareLine;
extern Graphic* flareScoop;
extern Graphic* flareStreak;
extern Graphic* flareStreakBig;
extern Graphic* flareStreakGuard;
extern Graphic* flareLaser;
extern Graphic* flarebomb;
extern Graphic* flarebomb2;
extern Graphic* flarebomb3;
extern Graphic* korvanthLogoFighter;
extern Graphic* korvanthLogoFightershadow;
extern Graphic* memoryblocks;
extern Graphic* guard;
extern Graphic* guardmask;
extern Graphic* medaljer;
extern Graphic* meteors;
extern Graphic* meteorbonuses;
extern Graphic* meteormeter2;
extern Graphic* moneyship;
extern Graphic* moneyshipMask;
extern Graphic* moneysucker2;
extern Graphic* moneysucker2Mask;
extern Graphic* numbers;
extern Graphic* rocket;
extern Graphic* shieldNew;
extern Graphic* korvanthLogoSword;
extern Graphic* korvanthLogoSwordGlow;
extern Graphic* figterfire2;
extern Graphic* newscreen;

// The flare list that effects and shots index: flare 1..21, the planet
// flare, flare 23..34, and a null last element.
constexpr int kFlareTableSize = 35;
extern Graphic* flareTable[kFlareTableSize];

// Null until the mask has loaded once; the storage never moves, so a mask
// pointer keeps its value across reloads (the bytes may become empty).
extern HitMask* weaponsHitmask;
extern HitMask* fighter1Hitmask;
extern HitMask* fighter2Hitmask;
extern HitMask* bonusesHitmask;
extern HitMask* diamantHitmask;
extern HitMask* marksHitmask;
extern HitMask* rocketHitmask;
extern HitMask* moneyshipHitmask;
extern HitMask* moneysucker2Hitmask;
extern HitMask* guardHitmask;
extern HitMask* meteorsHitmask;
extern HitMask* diamantbigHitmask;

}  // namespace Gfx

// True when every picture of the table loaded; stops at the first failure.
// The loading screen shows once the first picture is in (test mode loads
// without it).
bool LoadGraphics(const Pac& pac, bool loadingScreen = true);
// Frees the textures of the current edition's pictures and retires them.
void UnloadGraphics();
// The loading screen, drawn and presented once after the medium font.
void ShowLoadingScreen();

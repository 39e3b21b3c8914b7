#pragma once
// The fan editions' own art, painted in a style of each edition's own: Ostrel
// in cut crystal, violet and gold; Quessa in glossy living shapes, teal, lime
// and coral. The pictures keep the sizes and layouts of the base pictures
// they replace, so the game loads them where it loads those.
#include "aliens.h"
#include "paint.h"

#include <cstdint>

namespace FanArt {

using Paint::Canvas;

enum Edition : int { Ostrel, Quessa, kEditionCount };

Canvas fighter(int edition, int player);      // 440x27, 11 bank steps of 40x27
Canvas logoFighter(int edition, int shadow);  // 256x256, the title emblem's ship or its shadow
Canvas emblem(int edition);                   // 256x256, the emblem's centre piece
Canvas emblemFlare(int edition);              // 256x256, its white halo
Canvas blade(int edition);                    // 256x256, the emblem's blade, upright
Canvas bladeGlow(int edition);                // 256x256, its white halo
Canvas wordmark(int edition);                 // 693x110
Canvas border(int edition, int difficulty);   // 128x480, 0 easy .. 3 ace
Canvas starfield(int edition, int n);         // 800x600, n 1..5

// Ostrel's own bosses and craft, in the base pictures' layouts: a boss sheet
// (Aliens::bossSheet's layout) and the mothership (288x512), the money ship
// (128x1280), the money sucker (128x561), the guard (128x640), the shots
// (weapons_big, 672x100), the pickups (bonuses, 200x740), the rockets
// (768x72), the beam (64x70), the money gems (64x143 and 240x561) and the
// marks (200x140).
enum Craft : int {
    Mothership,
    Moneyship,
    Moneysucker,
    Guard,
    Shots,
    Pickups,
    Rockets,
    Beam,
    Gems,
    BigGems,
    Marks
};
Canvas ostrelBoss(int boss, int frame);
Canvas ostrelCraft(int kind);

// The creature drawn for an alien design of the base game, and its shots' colour.
Aliens::Painter alien(int edition, int design);
uint32_t shotColour(int edition, int design);
// Ostrel's aimed and plain alien shots (an Aliens::BulletPainter).
void ostrelBullet(Canvas& cell, uint32_t colour, bool aimed, bool blink);

}  // namespace FanArt

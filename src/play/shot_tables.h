#pragma once
// The tables that drive the player's shots: per weapon, the shot type it
// fires (itself and from side ships) and its damage; per shot type, the
// picture in the weapons sheet, the shots spawned with it, where it starts,
// the type its frame chain moves on to, its speeds, muzzle flash and glow.

namespace Shots {

// Indexed by weapon kind (0..9) and, past it, by the entries side ships use.
inline constexpr int kWeaponShot[20] = {0,  1,  9,  4,  8,  18, 25, 22, 19, 67,
                                        35, 38, 39, 42, 45, 47, 48, 58, 0,  0};
inline constexpr float kWeaponDamage[20] = {1, 2, 3, 2.5f, 4, 5.5f, 6, 10, 15, 3,
                                            5, 3, 5, 4,    1, 1,    1, 3,  0,  0};
// The entry of the two tables above that a side ship fires, by weapon kind.
inline constexpr int kSideShipWeapon[10] = {16, 15, 14, 3, 13, 11, 17, 10, 12, 9};

}  // namespace Shots

namespace ShotTables {

inline constexpr int kTypes = 72;

// Picture: the rectangle (sx, sy)-(sx + w, sy + h) of `Gfx::weaponsBig`.
extern const int sx[kTypes];
extern const int sy[kTypes];
extern const int w[kTypes];
extern const int h[kTypes];
// Types spawned together with this one (0 none): the extra barrels.
extern const int linkA[kTypes];
extern const int linkB[kTypes];
extern const int xOffset[kTypes];
extern const int yOffset[kTypes];
// The type the frame chain moves on to; -1 ends the shot.
extern const int nextFrame[kTypes];
extern const int beam[kTypes];
// Speeds in px per frame. A vx strictly between 160 and 170 means a random
// sideways speed instead, one above 170 a random start offset.
extern const float vx[kTypes];
extern const float vy[kTypes];
// Muzzle flash; types without one have size 1 and colour 1, 1, 1, 1.
extern const int flashSize[kTypes];
extern const int flashR[kTypes];
extern const int flashG[kTypes];
extern const int flashB[kTypes];
extern const int flashA[kTypes];
// Glow sprite over the shot: kind 0 streak, 1 big streak, 2 laser.
extern const int glow[kTypes];
extern const int glowKind[kTypes];
extern const int glowR[kTypes];
extern const int glowG[kTypes];
extern const int glowB[kTypes];
extern const float glowAngle[kTypes];
extern const int glowW[kTypes];
extern const int glowH[kTypes];
extern const int glowY[kTypes];

}  // namespace ShotTables

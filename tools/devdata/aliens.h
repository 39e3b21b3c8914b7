#pragma once
// The alien sprite sheets the levels name, the flight paths of the levels and
// attack patterns, and the bounded little-endian writer their layouts go
// through. Everything here is deterministic.
#include "devdata.h"
#include "paint.h"
#include "resources/byte_io.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace Aliens {

// The designs a player tells apart, each with two armoured variants: a kind
// k >= 2 of a level turns into kind k-1 when its shell breaks, so a level
// names a design bare, then armoured, then heavy.
enum Design : int { Insect, Saucer, Squid, Crab, Manta, Eye, Scarab, Jelly, kDesignCount };
enum Plating : int { Bare, Armoured, Heavy, kPlatingCount };
inline constexpr int kBossCount = 4;
inline constexpr int kBossFrames = 4;

// 576 x 96: 64 x 64 wanderer frames in row 0 (x = 64 f, f 0..6), the aimed
// shot at (448, 0) and the plain shot at (480, 0) with their blink frames one
// cell lower, six 32 x 32 formation frames at x 512..575 and sixteen facing
// frames along y 64..95 (0 up, turning clockwise by 22.5 degrees).
Paint::Canvas sheet(int design, int plating);
// The same sheet of another creature: `paint` draws it nose up on a 128 x 128
// master (about 100 px across) at an animation phase 0..1.
using Painter = void (*)(Paint::Canvas& master, float phase);
// A shot of the sheet in its 32 x 32 cell: aimed or plain, lit or not.
using BulletPainter = void (*)(Paint::Canvas& cell, uint32_t colour, bool aimed, bool blink);
void bullet(Paint::Canvas& cell, uint32_t colour, bool aimed, bool blink);  // the base orb and drop
Paint::Canvas sheetOf(Painter paint, int plating, uint32_t shotColour,
                      BulletPainter shots = bullet);
// 576 x 96: the boss frame as a 512 x 64 strip (the top half of the 256 x 128
// boss at the left, its bottom half at the right), its four shot frames at
// (32 f, 64) and six volley frames in the formation cells.
Paint::Canvas bossSheet(int boss, int frame);
// A boss sheet's shots in a colour: four shot frames centred on (32 f + 16,
// 80) and six volley frames centred in the cells at (kVolleyX[f], kVolleyY[f]).
inline constexpr int kVolleyX[6] = {512, 512, 512, 544, 544, 544};
inline constexpr int kVolleyY[6] = {0, 32, 64, 0, 32, 64};
using BossShots = void (*)(Paint::Canvas& sheet, uint32_t colour);
void bossShots(Paint::Canvas& sheet, uint32_t colour);  // the base bosses' balls and stars
// The same sheet of another boss: `paint` draws the 256 x 128 boss facing
// down at an animation phase 0..1, `shots` its shots in `shotColour`.
Paint::Canvas bossSheetOf(Painter paint, float phase, uint32_t shotColour,
                          BossShots shots = bossShots);

std::string stem(int design, int plating);  // "insect", "insect_armour", ...
std::string bossStem(int boss, int frame);  // "boss_hive_1", ...
const char* designName(int design);

// Adds <stem>.tga, <stem>_mask.tga (white silhouette) and, unless left out,
// <stem>.hma.
void addSheet(DevData::PackEntries& pack, const std::string& stem, const Paint::Canvas& c,
              bool hitMask = true);

}  // namespace Aliens

namespace LevelData {

// A level or pattern image of fixed size written through the shared bounded
// writer: a field that does not fit is dropped and remembered, so a wrong
// offset shows as a failure of the tool.
struct Writer {
    std::vector<uint8_t> bytes;
    bool overflow = false;
    explicit Writer(size_t size) : bytes(size, 0) {}
    void i32(size_t at, int32_t v) {
        put(at, [v](ByteWriter& w) { w.i32(v); });
    }
    void u8(size_t at, uint8_t v) {
        put(at, [v](ByteWriter& w) { w.u8(v); });
    }

private:
    template <typename F>
    void put(size_t at, F write) {
        ByteWriter w(bytes);
        w.seek(at);
        write(w);
        overflow = overflow || w.failed();
    }
};

// One point of a path or pattern: accelerations in 1/256 pixel per frame
// squared, a command and a duration in frames.
struct Point {
    int32_t ax = 0, ay = 0, command = 0, duration = 0;
};

// Builds flights as chains of constant-acceleration points while flying them
// the way the game does (position, then velocity, once per frame), so that
// each turn is computed from where the flight really is.
struct Flight {
    float x = 0, y = 0, vx = 0, vy = 0;
    std::vector<Point> points;

    // The start velocity is kept as the file stores it, in 1/256 pixels.
    Flight(float x0, float y0, float vx0, float vy0)
        : x(x0),
          y(y0),
          vx(float(std::lround(vx0 * 256)) / 256),
          vy(float(std::lround(vy0 * 256)) / 256) {}
    // Velocity changes linearly to (tvx, tvy) over the frames.
    void toward(float tvx, float tvy, int frames, int command = 0);
    void straight(int frames, int command = 0) { toward(vx, vy, frames, command); }
    // Turns the velocity by `degrees` (positive clockwise on screen) while
    // changing its speed to `speed`, in pieces of at most 6 frames.
    void turn(float degrees, int frames, float speed = -1);
    // Steers towards (tx, ty) at `speed` until within `near` pixels or
    // `maxFrames` have passed.
    void home(float tx, float ty, float speed, float near, int maxFrames);
    float speed() const;
    // The point the game enters after the last one: a stop of exactly 100
    // frames (the arrival of an entry path).
    void arrive() { points.push_back({0, 0, 1, 100}); }
};

void addAttackPatterns(DevData::PackEntries& pack);  // patterns.cpp

}  // namespace LevelData

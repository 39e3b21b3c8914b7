#pragma once
// The gem drop bonus stage: big gems rain down for a fixed time and every
// gem a ship touches pays by its colour, ten times more in a super gem drop.
#include <cstdint>
#include <vector>

using HitMask = std::vector<uint8_t>;

namespace Specials {

struct Gem {
    int active;
    int srcX;           // colour x 80 in the sheet
    int srcY;           // frame x 51, set when drawn
    int height, width;  // 51, 80
    int frame;          // 0..10
    float animReload, animWait;
    HitMask* hitMask;
    int maskWidth, maskHeight;
    int rect[4];  // source rectangle of the mask test
    float x, y;
    float vy;
};

inline constexpr int kGemSlots = 10;

// Adds gems to the counter of Game::current; true when a hundred was
// crossed and a gem drop is due (the caller starts it). Crossing into the
// thousands makes it a super gem drop and takes 1000 gems off. Without
// announce the message keeps its end time (the bonus stages' own gems).
bool addGems(int count, bool announce);
// Starts the stage for Game::current.
void startGemDrop();

// The next (or running) gem drop is a super one.
bool superGemDrop();
// A new game: no super gem drop is pending.
void resetGemDrop();

// Centre x of the lowest gem worth catching, -1 when none.
float gemTargetX();

void gemDropFrame();
void gemDropScreen();

// Test seams.
Gem* gemSlots();
float gemTimeLeft();  // frame steps
float gemsAllowed();
int gemsFalling();

}  // namespace Specials

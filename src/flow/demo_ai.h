#pragma once
// The auto-play pilot.
struct Player;

namespace DemoAI {

void adjustFrameStep();

// The pilot's say over the ship control.
// May replace the default presses (never both true); target x, -1 none.
void steer(Player& p, bool& left, bool& right, float target);
float shipStep(float step);
bool mayFire();
bool scooping(const Player& p);
bool meteorThrottle();
bool shopMayBuy();

void startGame();             // a new game starts; filled in by the pilot code
int startingMoney();          // money of an auto-play game at its start
}  // namespace DemoAI

#pragma once
// Debug mode and test mode for testers.

namespace DebugKeys {

void readArguments(int argc, char** argv);
bool testMode();
int startLevel();
bool enabled();
void toggle();
bool startGame();
bool cheated();
bool god();
void shieldCatch(float x, float y);
void keepShield();
int dropBelow(int n);
bool gameKeys();
bool dialogOpen();
bool dialogFrame();

}  // namespace DebugKeys

#include "audio/voices.h"

namespace Voices {

const char* const kNames[kNameCount] = {
    "bonus", "doubleshot", "getready", "getready2", "getready3", "hurryup1", "hurryup2",
    "singleshot", "sucker", "sucker2", "sucker3", "supertripleshot", "tripleshot", "quadshot",
    "ensign", "lieutenant", "commander", "captain", "admiral", "alright", "congratulations",
    "armour", "bonus", "player1", "player2", "player", "players", "warning", "warpmalfunction",
    "extrabullet", "extralife", "extraspeed", "extratime", "memorystation", "meteorstorm",
    "oops", "scoop", "shield", "money", "welcome", "e", "x", "t", "r", "a", "secretfound",
    "gameover", "times2", "times5", "perfect", "goodbye", "freeze", "gemdrop", "autofire",
    "drunk", "mirror", "shop1", "shop2", "shop3", "shop4", "shop5", "one", "two", "three",
    "four", "five", "six", "seven", "eight", "nine", "ten", "knight", "lord", "overlord",
    "grandmaster", "champion", "god", "star", "stars", "korvanth", "Bronze", "Silver", "gold",
    "ohno", "bomb", "rankmarker", "gotcha", "speed", "pluto", "neptune", "uranus", "saturn",
    "jupiter", "mars", "tellus", "venus", "mercury", "sol", "ultimaterank", "rank", "available",
    "planet", "new", "youarethe"};

void load() {}
bool packExists(int) { return false; }
int sample(const char*) { return -1; }
void say(int, int, int) {}
void update() {}
void playNow(int) {}
void clearQueue() {}
int queueLength() { return 0; }
uint32_t queueStartAt(int) { return 0; }
uint32_t freeAt() { return 0; }

}  // namespace Voices

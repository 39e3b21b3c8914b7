/*
 * Starts on the last page with the advance due, so the first turn wraps to page 0.
 */
#include "game/title_state.h"

float sweepAngle[3] = {0.0f, 130.0f, 241.0f};
bool titleStartIntro = true;

namespace Game {
int infoPage = 5;
int infoPageTimeout = 60000;
int infoPageSince = 0;
bool infoPageAdvance = true;
}  // namespace Game

#pragma once
// The title's state that the game flow sets when it hands back to the title
// and that the promotion and the slideshow turn with it (what they call of
// the title is in game/hooks.h).

extern float sweepAngle[3];   // degrees turned by the title, promotion and slideshow
extern bool titleStartIntro;  // the next title frame plays the emblem intro again

namespace Game {
extern int infoPage;          // 0..5
extern int infoPageTimeout;   // ms
extern int infoPageSince;     // ms; compare unsigned
extern bool infoPageAdvance;  // the next frame shows the next page
}  // namespace Game

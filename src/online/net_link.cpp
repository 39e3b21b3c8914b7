// Stand-in duel overlay: no chat panel, nothing to draw.
#include "online/net_link.h"

namespace NetLink {

bool handleEvent(const SDL_Event& event) { (void)event; return false; }
void draw() { }

}  // namespace NetLink

#pragma once
// The duel's transport overlay: chat panel, status and waiting seconds.
union SDL_Event;

namespace NetLink {

bool handleEvent(const SDL_Event& event);   // true: the chat panel took it
void draw();

}  // namespace NetLink

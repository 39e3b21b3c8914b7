#pragma once
// What the game flow and the title ask of the network duel beyond the
// platform's input and clock (PlatformHooks::duel): the duel lives with the online
// services, which set these at start-up. Unset, no duel is offered or open.
namespace NetDuelHooks {

extern bool (*guest)();                     // NetDuel::guest
extern bool (*chatOpen)();                  // NetDuel::chatOpen
extern bool (*available)();                 // NetDuel::available
extern void (*openMenu)();                  // NetDuel::openMenu
extern bool (*handleDialogButton)(int id);  // NetDuel::handleDialogButton
extern void (*menuFrame)();                 // NetDuel::menuFrame

}  // namespace NetDuelHooks

#pragma once
// What the title and the hall-of-fame pages call of the online hall of fame,
// which it sets at start-up. Unset, nothing is sent or drawn and the online
// hall of fame is not offered.
namespace FrontendOnlineHofHooks {

extern bool (*submitAll)();          // OnlineHof::submitAll
extern void (*drawStatus)(int y);    // OnlineHof::drawStatus
extern bool (*available)();          // OnlineHof::available
extern bool (*clockWrong)();         // OnlineHof::clockWrong
extern void (*openPage)(int table);  // OnlineHof::openPage

}  // namespace FrontendOnlineHofHooks

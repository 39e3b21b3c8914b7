// The end of a duel until the duel menus take it over: the lockstep's own
// share of it (the overlay, the trace, the clock, the record, the Quit, the
// guest's own settings) and the message in a plain dialog.
#include <cstring>

#include "frontend/dialogs.h"
#include "online/duel_check.h"
#include "online/net_duel_state.h"
#include "online/net_link.h"
#include "records/hiscore.h"
#include "resources/settings.h"

namespace NetDuel {

void finish(const char* message, bool normal) {
    showWait(-1);
    clearTrace();
    if (gStage == Stage::Running) {
        gOffset = now() - clock().ticks();
        if (!gGuest) recordEnd(message == nullptr);
    }
    if (gStage != Stage::Idle) sendQuit(normal);
    NetLink::close();
    gStage = Stage::Idle;
    gStartPending = false;
    if (gGuest && !gOwnSettings.empty()) {
        std::memcpy(Settings::raw(), gOwnSettings.data(), Settings::kSize);
        gOwnSettings.clear();
        Settings::frozen = false;
        Hiscore::frozen = false;
        Hiscore::load();
        applySettings();
    }
    gGuest = false;
    if (gChatShown) link().chat(false);
    gChatShown = false;
    gPausedFrames = 0;
    if (message) {
        const int d = DialogCreate(-5000, 220, 550, 130, 2);
        DialogAddText(-5000, 20, d, "NETWORK DUEL", 9);
        DialogAddText(-5000, 50, d, message, 11);
        if (!gDetail.empty()) DialogAddText(-5000, 65, d, gDetail.c_str(), 11);
    }
    gDetail.clear();
}

void forgetMenuDialog() { }

}  // namespace NetDuel

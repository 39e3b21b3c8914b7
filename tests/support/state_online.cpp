// What a test takes and puts back of the online services: the online hall
// of fame, the news, the duel and its link.
#include "support/game_state.h"

#include "online/duel_chat.h"
#include "online/duel_menu.h"
#include "online/net_duel_state.h"
#include "online/net_link_state.h"
#include "online/news.h"
#include "online/online_hof.h"
#include "online/hooks.h"

namespace {

void reset() {
    OnlineHof::reset();
    NetDuel::reset();
    News::reset();
    NetLink::reset();
    NetDuel::resetMenu();
    NetLink::resetChat();
}

const bool gAdded = GameState::add({
    .rank = KORVANTH_TEST_FOLDER_RANK,
    .installHooks = InstallOnlineHooks,
    .reset = reset,
});

}  // namespace

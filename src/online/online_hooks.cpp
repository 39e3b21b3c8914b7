#include "online/online_hooks.h"

#include "online/net_duel.h"
#include "online/net_link.h"
#include "platform/platform.h"

void InstallOnlineHooks() {
    Platform::duel = {NetDuel::active,        NetDuel::keyDown,   NetDuel::mouseLeftDown,
                      NetDuel::mouseRightDown, NetDuel::mousePosition, NetDuel::takeWheel,
                      NetDuel::now,           NetDuel::clockOffset, NetDuel::catchingUp,
                      NetDuel::frameBoundary, NetLink::draw,      NetLink::handleEvent};
}

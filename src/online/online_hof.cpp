// Stand-in online hall of fame: statistics are counted, nothing is sent.
#include "online/online_hof.h"

#include "platform/platform.h"
#include "resources/text.h"

namespace OnlineHof {

namespace {
Stats gStats[2];
bool gAvailable = true;
int gStatus = 0;
int gStatusSince = 0;

Stats* statsOf(int player) { return (player == 0 || player == 1) ? &gStats[player] : nullptr; }
}  // namespace

void resetStats(int player) {
    if (Stats* s = statsOf(player)) *s = Stats{};
}

void countKill(int player) {
    if (Stats* s = statsOf(player)) s->kills += 1;
}

void countAward(int player, int64_t award) {
    Stats* s = statsOf(player);
    if (!s) return;
    s->awards += 1;
    if (award > s->largest) s->largest = award;
}

void recordEntry(int table, int slot, Hiscore::Entry& entry) { (void)table; (void)slot; (void)entry; }
void submitInBackground() { }

bool available() { return gAvailable; }
void setAvailable(bool on) { gAvailable = on; }

void setStatus(int status) {
    gStatus = status;
    gStatusSince = Platform::getMilliseconds();
}

void drawStatus(int y) {
    if (gStatus == 1) {
        DrawTextSmall("SENDING YOUR HISCORE TO THE ONLINE HALL OF FAME ...", Text::kCentre, y, 1);
        return;
    }
    if ((uint32_t)(Platform::getMilliseconds() - gStatusSince) > 20000) return;
    if (gStatus == 2) DrawTextSmall("YOUR HISCORE IS IN THE ONLINE HALL OF FAME", Text::kCentre, y, 3);
    if (gStatus == 3) DrawTextSmall("THE ONLINE HALL OF FAME TOOK NO NEW HISCORE", Text::kCentre, y, 1);
    if (gStatus == 4) DrawTextSmall("THE ONLINE HALL OF FAME COULD NOT BE REACHED", Text::kCentre, y, 1);
}

}  // namespace OnlineHof

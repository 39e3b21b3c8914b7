// Stand-in duel: none ever runs, so every hook gives the local answer.
#include "online/net_duel.h"

namespace NetDuel {

bool available() { return true; }
bool active() { return false; }
bool guest() { return false; }
bool startPending() { return false; }
bool keyDown(int key) { (void)key; return false; }
bool mouseLeftDown() { return false; }
bool mouseRightDown() { return false; }
void mousePosition(int& x, int& y) { (void)x; (void)y; }
int takeWheel() { return 0; }
uint32_t now() { return 0; }
uint32_t clockOffset() { return 0; }
void frameBoundary() { }
bool catchingUp() { return false; }
bool chatOpen() { return false; }
bool chatCursor(int& x, int& y) { (void)x; (void)y; return false; }

}  // namespace NetDuel

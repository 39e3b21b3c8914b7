// Stand-in mouse steering: the pointer is never grabbed.
#include "play/mouse_control.h"

namespace MouseControl {
void updateGrab() { }
}  // namespace MouseControl

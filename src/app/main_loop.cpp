/*
 * Repeats input, frame and events; the deadline is tested after a complete frame.
 */
#include "app/main_loop.h"

#include "app/menu_input.h"
#include "app/run_frame.h"
#include "game/debug_switches.h"
#include "platform/platform.h"

void RunMainLoop() {
    while (UpdateMenuInput()) {
        RunFrame();
        Platform::processEvents();
        if (DebugSwitches::testDeadlinePassed()) break;
    }
}

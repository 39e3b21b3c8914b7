#include "app/main_loop.h"

#include "app/menu_input.h"
#include "app/run_frame.h"
#include "platform/platform.h"

void RunMainLoop(bool testMode, uint32_t deadline) {
    while (UpdateMenuInput()) {
        RunFrame();
        Platform::processEvents();
        if (testMode && (uint32_t)Platform::getMilliseconds() > deadline) break;
    }
}

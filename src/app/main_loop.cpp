#include "app/main_loop.h"

#include "app/menu_input.h"
#include "app/run_frame.h"
#include "platform/platform.h"

namespace {

bool gTestMode = false;
uint32_t gDeadline = 0;

}  // namespace

bool TestDeadlinePassed() { return gTestMode && (uint32_t)Platform::getMilliseconds() > gDeadline; }

void RunMainLoop(bool testMode, uint32_t deadline) {
    gTestMode = testMode;
    gDeadline = deadline;
    while (UpdateMenuInput()) {
        RunFrame();
        Platform::processEvents();
        if (TestDeadlinePassed()) break;
    }
}

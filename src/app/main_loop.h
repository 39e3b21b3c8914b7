#pragma once
// The main loop: dispatcher, frame, events, until the dispatcher says stop
// or, in test mode, the clock passes the deadline.
#include <cstdint>

void RunMainLoop(bool testMode, uint32_t deadline);
// Test mode's deadline has passed; modal loops end on it too.
bool TestDeadlinePassed();

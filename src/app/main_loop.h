#pragma once
// The main loop: dispatcher, frame, events, until the dispatcher says stop
// or, in test mode, the clock passes the deadline.
void RunMainLoop();

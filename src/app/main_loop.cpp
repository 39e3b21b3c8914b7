#include "app/main_loop.h"

void RunMainLoop(bool testMode, uint32_t deadline) { (void)testMode; (void)deadline; }

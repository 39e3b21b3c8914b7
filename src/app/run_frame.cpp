#include "app/run_frame.h"

void RunFrame() { }
void drawFps() { }

#include "game/hint_blink.h"

#include "game/game.h"

bool gHintBlink = false;
uint32_t gHintBlinkAt = 0;

void StepHintBlink() {
    if ((uint32_t)Game::now - gHintBlinkAt <= 450) return;
    gHintBlinkAt = (uint32_t)Game::now;
    gHintBlink = !gHintBlink;
}

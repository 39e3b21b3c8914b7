/*
 * Flips one shared flag by the frame clock; unsigned subtraction survives the clock's wrap.
 */
#include "game/hint_blink.h"

#include "game/game.h"

bool hintBlink = false;
uint32_t hintBlinkAt = 0;

void StepHintBlink() {
    if ((uint32_t)Game::now - hintBlinkAt <= 450) return;
    hintBlinkAt = (uint32_t)Game::now;
    hintBlink = !hintBlink;
}

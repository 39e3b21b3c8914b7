#pragma once
// The gem drop bonus stage.
namespace Specials {

// Centre x of the lowest gem worth catching, -1 when none.
float gemTargetX();

void gemDropFrame();
void gemDropScreen();

}  // namespace Specials

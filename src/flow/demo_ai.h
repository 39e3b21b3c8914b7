#pragma once
// The auto-play pilot.
namespace DemoAI {
void adjustFrameStep();
}  // namespace DemoAI

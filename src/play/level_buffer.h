#pragma once
// The level buffer: every level file of the pack kept in memory.
class Pac;

namespace Levels {

extern int timeTrialCount;
extern int malfunctionCount;

void CountLevelFiles(const Pac& pack);
void FillLevelBuffer(const Pac& pack);
void RetireBuffer();

}  // namespace Levels

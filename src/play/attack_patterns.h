#pragma once
// The enemies' attack patterns.
class Pac;

namespace Enemies {
void LoadAttackPatterns(const Pac& pack);
}  // namespace Enemies

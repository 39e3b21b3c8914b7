// Stand-in attack patterns: none loaded yet.
#include "play/attack_patterns.h"

namespace Enemies {
void LoadAttackPatterns(const Pac& pack) { (void)pack; }
}  // namespace Enemies

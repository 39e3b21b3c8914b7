#pragma once
// The 250,000,000-point award of a medal milestone, paid for with 500,000
// of the current player's money when there is more than that.
namespace ProfileStats {

inline constexpr long long kBigBonus = 250000000;

void bigBonus(int awardSite);

}  // namespace ProfileStats

#pragma once
// What the shop sells and on what terms: the price of every row, the weapon
// a row fits, the limits of each item and what a purchase does to the
// player, and for the rank marks and CLEAR SHIELDS to the score and the
// profile. The panel, its refusal sounds and the secret screen are the
// shop's own (flow/shop.cpp).
#include "flow/shop.h"
#include "play/player.h"

namespace ShopRules {

inline constexpr int kPrices[Shop::kRows] = {0,    50,   75,   100,   150,   200,   300,  400,
                                             500,  600,  750,  800,   990,   1000,  1250, 1500,
                                             2000, 3000, 5000, 15000, 30000, 500000};

// The weapon kind each row sells; -1 for the rows that sell something else.
inline constexpr int kDemoShop[Shop::kRows] = {-1, -1, -1, 1,  -1, 2, 3, -1, 4,  -1, 5,
                                               -1, 6,  -1, -1, -1, 7, 8, -1, -1, -1, -1};

enum class Sale {
    Counted,  // sold at the row's price
    Refused,  // at the item's limit: not sold
    Done,     // the row charged (or not) by itself
    TooDear,  // the money does not reach the price, nothing changed
    Secret,   // the game secret, which the shop's secret screen sells
};

// The fields of the logged-in profile the shop reads, all 0 without one.
struct ProfileView {
    int statsHidden = 0, planetStage = 0, medals = 0, rankLimit = 0, savesLeft = 0,
        bestHitPercent = 0;
};

// A profile's records count in this game: one player, no attract demo.
bool profileGame();
ProfileView readProfile();

// The whole purchase of row 1..21 by p of slot: the price, then the row's
// effect, then the count and charge of a counted sale.
Sale purchase(int row, Player& p, int slot);

}  // namespace ShopRules

#pragma once
// The shop's designer tables (assets/shop/catalogue.json): the prices of the
// single-use items, the amounts a mystery box pays per reward kind, the free
// rewards' cooldowns and the characters and boards on sale. Read once at start
// with a clear error for a bad file.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace qv {

struct ShopSale {
    std::string code;
    bool hoverboard = false;  // else a character
    int price = 0;
};

struct ShopCatalogue {
    // Prices by item code 2 hoverboard, 3 mystery box, 4 head start, 5 score booster.
    int priceHoverboard = 1000, priceMysteryBox = 1500, priceHeadStart = 2000,
        priceScoreBooster = 3000;
    // Smallest and largest amount per reward kind 0-4.
    Vector2 boxAmount[5] = {{100, 1500}, {1, 3}, {1, 3}, {1, 2}, {1, 2}};
    int keysCooldownSeconds = 600;
    int hoverboardsCooldownSeconds = 300;
    std::vector<ShopSale> sales;

    int PriceOf(int itemCode) const;
};

std::string ShopCataloguePath();
// Replaces out from the file; false with a message naming the file and the entry.
bool LoadShopCatalogue(const std::string& path, ShopCatalogue& out, std::string& error);
// Reads the shipped file into the catalogue the builders use; the error, or "".
std::string LoadCurrentShopCatalogue();
// What the builders use: the shipped file once read (read now if it has not been).
const ShopCatalogue& CurrentShopCatalogue();

}  // namespace qv

#pragma once

#include <array>

// The string tables' keys that the game's code shows (the data's labels name their own), so
// that the data check holds them against every language's table.
namespace GameTexts {
inline constexpr std::array kCodeKeys = {
    "shop.buy",         // the buy button with the price
    "shop.short",       // the coins still missing for the chosen item
    "shop.equip",       // the equip button
    "shop.equipped",    // the equip button and a slot's price line for the item worn
    "shop.owned",       // a slot's price line for an item bought
    "settings.on",      // a switch's state
    "settings.off",     // a switch's state
    "complete.coins",   // the coins a level gave: "+{count}"
    "loading.percent",  // the loading screen's figure
};
}  // namespace GameTexts

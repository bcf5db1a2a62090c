#pragma once

#include <string_view>

namespace stillframe::MenuPaths {

// Objects of the menu screens that more than one behaviour reaches, as the layouts name them.
// A path only one screen uses stays with that screen's behaviour.

// The shop's hint balance: the menu shows it, a completed purchase refreshes it.
inline constexpr std::string_view kShopBalanceText =
    "MainMenu/Canvas/ShopPopup/YourHints/TotalHints";
// The shop's remove-ads control, which takes no taps once the product is owned.
inline constexpr std::string_view kShopRemoveAdsButton =
    "MainMenu/Canvas/ShopPopup/RemoveAdsButton";
// Parts of a level select tile and of a picture select tile.
inline constexpr std::string_view kLevelTileSolvedCount = "NumberSolved";
inline constexpr std::string_view kPictureTileSolvedMark = "SolvedPics";

}  // namespace stillframe::MenuPaths

#pragma once
// The names of the UI sprites, the contract between the generated UI atlas and the
// templates: a template refers to one as {"$asset": "atlas:ui/panel"}. The UI atlas is
// the packaged resource "Atlas/UI" (a sprite atlas file, Resources/Atlas/UI.bytes).
// Every shape is plain (no nine-slice borders); white and light sprites take an image
// colour as a tint.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace content {

inline constexpr std::string_view kUiAtlasResource = "Atlas/UI";

inline constexpr std::array<std::string_view, 47> kUiSpriteNames = {
    "ui/white",           // white square, 64 x 64
    "ui/circle",          // white disc, 128 x 128
    "ui/panel",           // light rounded panel with a border
    "ui/panel_header",    // coloured title strip of a panel
    "ui/mask",            // translucent dark square behind dialogs
    "ui/button",          // rectangular rounded button
    "ui/button_gray",     // the same, inactive look
    "ui/button_round",    // round button
    "ui/tab",             // chooser tab
    "ui/tab_selected",    // chooser tab, chosen
    "ui/frame",           // item frame of a list
    "ui/frame_selected",  // item frame, chosen
    "ui/lock",            // lock badge
    "ui/ad",              // watch-an-advertisement badge
    "ui/star",            // filled star
    "ui/star_empty",      // star outline
    "ui/close",           // close button (x in a disc)
    "ui/arrow_left",
    "ui/arrow_right",
    "ui/arrow_up",
    "ui/arrow_down",
    "ui/rotate",
    "ui/mirror",
    "ui/reset",
    "ui/save",
    "ui/check",
    "ui/remove",  // "no part" item: a circle with a slash
    "ui/color",   // colour page button: a palette
    "ui/move",    // move page button: four arrows
    "ui/random",  // random outfit: a die
    "ui/slider_track",
    "ui/slider_fill",
    "ui/slider_handle",
    "ui/toggle_on",
    "ui/toggle_off",
    "ui/coin",
    "ui/camera",
    "ui/gear",
    "ui/shop",  // a shopping bag
    "ui/home",
    "ui/heart",
    "ui/trophy",  // collection and achievement
    "ui/book",    // saved creations
    "ui/plus",
    "ui/text",       // the bubble text button: "T" in a disc
    "ui/sound",      // a speaker
    "ui/sound_off",  // the speaker silenced (the Off mark of the sound switches)
};

// One icon per part slot, "tab/1" to "tab/33".
inline constexpr int kTabIconCount = 33;

inline std::vector<std::string> uiSpriteNames() {
  std::vector<std::string> out(kUiSpriteNames.begin(), kUiSpriteNames.end());
  for (int slot = 1; slot <= kTabIconCount; ++slot) out.push_back("tab/" + std::to_string(slot));
  return out;
}

}  // namespace content

// The listener's speed and voice in the text view's context menu: two
// submenus whose titles show the current values.
#pragma once

#include <QString>

class QMenu;

namespace tarnwell {

class TfTarnwellMain;

// What "System Voices (speech-dispatcher)" shows while it lists them.
inline constexpr char kLookingForVoices[] = "Looking for voices…";
// The entry after them that lists them afresh (a module installed since).
inline constexpr char kLookForVoicesAgain[] = "Look for Voices Again";

// Adds "Speed" and "Voice" submenus to `menu`; their actions change the
// window's choices, which apply from the next sentence.
void AddListenerMenus(QMenu& menu, TfTarnwellMain& window);

// A speed as the menu and the status line show it: "1.2×", "0.55×".
QString RateText(int percent);
// The name of the voice that speaks, as the menu shows it.
QString CurrentVoiceName(const TfTarnwellMain& window);

}  // namespace tarnwell

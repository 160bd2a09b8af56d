// The listener's speed and voice in the text view's context menu: two
// submenus whose titles show the current values.
#pragma once

class QMenu;

namespace tarnwell {

class TfTarnwellMain;

// What "System Voices (speech-dispatcher)" shows while it lists them.
inline constexpr char kLookingForVoices[] = "Looking for voices…";

// Adds "Speed" and "Voice" submenus to `menu`; their actions change the
// window's choices, which apply from the next sentence.
void AddListenerMenus(QMenu& menu, TfTarnwellMain& window);

}  // namespace tarnwell

// How the window's buttons are clicked by keys and by other programs, so that
// every way of pressing a button acts at the same moment as a mouse click.
#pragma once

#include <QEvent>

class QAbstractButton;

namespace tarnwell {

// Makes the button's keyboard accelerator click it at once, where its key is
// handled, instead of animating the press and clicking when a timer fires
// later. The button does not animate.
void ClickOnShortcut(QAbstractButton* button);

// The type of the event that PostPumpPointClick posts.
QEvent::Type PumpPointClickEventType();

// Asks for a click of `button` the next time the window handles its input: at
// once when it is idle, at the next pump point during a reading. Safe to call
// from the window's thread only.
void PostPumpPointClick(QAbstractButton* button);

}  // namespace tarnwell

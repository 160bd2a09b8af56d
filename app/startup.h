// The program's run from the built window to its exit code.
#pragma once

#include "app/tarnwell_main.h"

namespace tarnwell {

// Builds the window (connecting the voice through `connectEngine`), shows it
// and runs the event loop until it closes; returns 0. When the window cannot
// be built, shows the "Application Error" box and returns 1 without touching
// the settings file. Needs a QApplication.
int RunReader(const EngineConnector& connectEngine, const SettingsLocation& settings);

}  // namespace tarnwell

// A book file dropped on the window opens, as "Open Book…" would open it.
#pragma once

namespace tarnwell {

class TfTarnwellMain;

// The window and its text take drops of a local file; the first file of a
// drop opens once the drop has ended.
void InstallBookDrop(TfTarnwellMain& window);

}  // namespace tarnwell

// The names of audio-book files, the same whether the window offers one in
// its save dialog or tarnwell-export picks one by itself.
#pragma once

#include <string>

namespace tarnwell {

// `name` as one file name: no folder separator, no control character, not
// hidden, and short enough for any file system with an extension added.
std::string FileNameStem(std::string name);

// "<title>.opus", the title made fit for a file name.
std::string AudioBookFileName(std::string title);

}  // namespace tarnwell

// Where the reader finds its book. The window and the tools that work on the
// reader's own book ask here, so that they always open the same file.
#pragma once

#include <filesystem>

namespace tarnwell {

// The book's file name, title and author.
inline constexpr char kReaderBookFileName[] = "The Voyage of Jasper Tarnwell.rtf";
inline constexpr char kReaderBookTitle[] = "The Voyage of Jasper Tarnwell";
inline constexpr char kReaderBookAuthor[] = "Amos Pellinger";

// The reader's book: the file of that name in the current directory, else in
// the installed data folder (FindBookFile, InstalledDataFolder); else the
// name as given, so that a failing open names it so. Whether it can be opened
// is for the caller to find out.
std::filesystem::path FindReaderBook();

}  // namespace tarnwell

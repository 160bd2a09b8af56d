/*
 * Resolves the reader's book by name: current folder, then installed data.
 */
#include "platform/reader_book.h"

#include "platform/program_locations.h"

namespace tarnwell {

std::filesystem::path FindReaderBook() {
  return FindBookFile(kReaderBookFileName, InstalledDataFolder());
}

}  // namespace tarnwell

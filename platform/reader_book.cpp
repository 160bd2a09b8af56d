#include "reader_book.h"

#include "program_locations.h"

namespace tarnwell {

std::filesystem::path FindReaderBook() {
  return FindBookFile(kReaderBookFileName, InstalledDataFolder());
}

}  // namespace tarnwell

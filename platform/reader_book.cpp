#include "reader_book.h"

namespace tarnwell {

std::filesystem::path FindReaderBook() {
  return kReaderBookFileName;
}

}  // namespace tarnwell

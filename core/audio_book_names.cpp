#include "core/audio_book_names.h"

#include <cstddef>
#include <utility>

namespace tarnwell {
namespace {

// File systems take 255 bytes; this leaves room for a number in front and an
// extension behind.
constexpr std::size_t kMaxStemBytes = 200;

}  // namespace

std::string FileNameStem(std::string name) {
  for (char& c : name) {
    if (c == '/') c = '-';
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  name.erase(0, name.find_first_not_of(". "));  // a leading dot hides a file
  if (name.size() > kMaxStemBytes) {
    std::size_t end = kMaxStemBytes;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    name.resize(end);  // never inside a UTF-8 character
  }
  return name.empty() ? "Audio book" : name;
}

std::string AudioBookFileName(std::string title) {
  return FileNameStem(std::move(title)) + ".opus";
}

}  // namespace tarnwell

// Opening the book file.
#pragma once

#include <filesystem>
#include <stdexcept>

#include "rich_document.h"

namespace tarnwell {

class BookLoadError : public std::runtime_error {
  using runtime_error::runtime_error;
};

// Loads the book file read-only: as rich text when it is (IsRichText), else as
// plain text. Throws
// BookLoadError("Cannot open file <path as given>") when the file cannot be
// opened and BookLoadError("Failed to Load Stream") when it cannot be read.
RichDocument LoadBookFile(const std::filesystem::path& path);

}  // namespace tarnwell

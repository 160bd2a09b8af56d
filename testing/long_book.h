// A listener's long book for the benchmarks: the reader's own novel's
// paragraphs repeated in chapters of an EPUB until it is the length of a long
// novel (Moby-Dick holds some 1.2 million characters).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace tarnwell::test {

inline constexpr std::size_t kLongBookCharacters = 1'220'000;

// The EPUB's bytes: the paragraphs of the rich-text novel at `novelFile`, in
// chapters of some 12,000 characters, until it holds `characters` of text.
std::string LongNovelEpub(const std::filesystem::path& novelFile,
                          std::size_t characters = kLongBookCharacters);

}  // namespace tarnwell::test

// Text that remembers, for each of its characters, which characters of an
// original text it came from, so that a place in rewritten text can be shown
// at its place in the original.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwell {

// A half-open range [begin, end) of positions in the original text.
struct SourceSpan {
  std::size_t begin = 0;
  std::size_t end = 0;

  friend bool operator==(const SourceSpan&, const SourceSpan&) = default;
};

class TrackedText {
 public:
  // Starts as `original`, each character its own source.
  explicit TrackedText(std::string_view original);

  const std::string& text() const { return text_; }

  // Replaces every occurrence of `pattern` as ReplaceAll does (left to right,
  // never overlapping, inserted text never searched again). Each inserted
  // character comes from the whole occurrence it replaced.
  void ReplaceAll(std::string_view pattern, std::string_view replacement);

  // The original characters that `text()[begin, end)` came from; an empty
  // range maps to an empty span at the source of `begin`.
  SourceSpan SourceOf(std::size_t begin, std::size_t end) const;

 private:
  std::string text_;
  std::vector<SourceSpan> sources_;  // one per character of text_
  std::size_t originalSize_;
};

}  // namespace tarnwell

/*
 * Keeps a rewritten text together with, for each of its bytes, the span of the original it came
 * from. The constructor maps each byte to itself; ReplaceAll rebuilds text and spans side by side
 * so they stay one span per byte; SourceOf maps a range of the rewritten text back to one original
 * span. Replacements can be chained, since each works on the current spans rather than on the
 * original.
 */
#include "reading/tracked_text.h"

#include <algorithm>

namespace tarnwell {

// Byte i starts with the span [i, i + 1); the original size is kept so an empty range at the end
// still maps somewhere.
TrackedText::TrackedText(std::string_view original)
    : text_(original), originalSize_(original.size()) {
  sources_.reserve(original.size());
  for (std::size_t i = 0; i < original.size(); ++i) sources_.push_back({i, i + 1});
}

void TrackedText::ReplaceAll(std::string_view pattern, std::string_view replacement) {
  // Without a match nothing is rebuilt, and text and spans stay exactly as they were.
  if (pattern.empty() || text_.find(pattern) == std::string::npos) return;
  std::string text;
  std::vector<SourceSpan> sources;
  text.reserve(text_.size());
  sources.reserve(text_.size());
  std::size_t from = 0;
  for (auto found = text_.find(pattern); found != std::string::npos;
       found = text_.find(pattern, from)) {
    // Unmatched bytes are copied together with their spans, keeping the two vectors the same
    // length.
    text.append(text_, from, found - from);
    sources.insert(sources.end(), sources_.begin() + static_cast<std::ptrdiff_t>(from),
                   sources_.begin() + static_cast<std::ptrdiff_t>(found));
    // The span runs from the first matched byte's start to the last one's end, so a match over
    // earlier replaced text covers all of its original; "Mr." in "Mr. X" gives {0, 3}.
    const SourceSpan replaced{sources_[found].begin, sources_[found + pattern.size() - 1].end};
    text.append(replacement);
    // Every inserted byte gets the whole match's span, so any piece inside "Mister" maps back to
    // all of "Mr.".
    sources.insert(sources.end(), replacement.size(), replaced);
    from = found + pattern.size();
  }
  text.append(text_, from);
  sources.insert(sources.end(), sources_.begin() + static_cast<std::ptrdiff_t>(from),
                 sources_.end());
  text_ = std::move(text);
  sources_ = std::move(sources);
}

// A non-empty range joins the first byte's start to the last byte's end: "Mister Brown" gives
// sources 0 and 9, which is "Mr. Brown".
SourceSpan TrackedText::SourceOf(std::size_t begin, std::size_t end) const {
  end = std::min(end, sources_.size());
  if (begin >= end) {
    // An empty range, or one starting at or past the end, maps to an empty span at the source of
    // `begin`, or at the original's end when `begin` has no byte.
    const std::size_t at = begin < sources_.size() ? sources_[begin].begin : originalSize_;
    return {at, at};
  }
  return {sources_[begin].begin, sources_[end - 1].end};
}

}  // namespace tarnwell

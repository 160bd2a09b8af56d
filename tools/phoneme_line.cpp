/*
 * Flattens a trace of one line per clause into a single tab-led line, trimming each clause and
 * joining the non-empty ones with " | ".
 */
#include "tools/phoneme_line.h"

namespace tarnwell {

std::string PhonemeLine(std::string_view trace) {
  std::string line = "\t";
  bool firstClause = true;
  while (!trace.empty()) {
    const std::size_t end = trace.find('\n');
    std::string_view clause = trace.substr(0, end);
    while (!clause.empty() && (clause.back() == ' ' || clause.back() == '\r'))
      clause.remove_suffix(1);
    while (!clause.empty() && clause.front() == ' ') clause.remove_prefix(1);
    // Blank or all-space lines add no separator: "a\n\n b \r\n" yields "\ta | b", and an empty
    // trace yields "\t" alone.
    if (!clause.empty()) {
      if (!firstClause) line += " | ";
      line += clause;
      firstClause = false;
    }
    if (end == std::string_view::npos) break;
    trace.remove_prefix(end + 1);
  }
  return line;
}

}  // namespace tarnwell

// Small constructors that let the table data read like a listing.
#pragma once

#include "reading/pronunciation_table.h"

namespace tarnwell::table_builders {

constexpr ReplacementPair P(std::string_view pattern, std::string_view replacement) {
  return {pattern, replacement};
}

// Guard and pattern are the same string.
constexpr ListedLine Row(std::string_view guard, std::string_view replacement) {
  return {
      .rule = {.kind = GuardKind::kContains, .guards = {guard}, .pairs = {P(guard, replacement)}}};
}

// Guard differs from the patterns.
constexpr ListedLine Guarded(std::string_view guard, ReplacementPair first,
                             ReplacementPair second = {}, ReplacementPair third = {}) {
  return {
      .rule = {.kind = GuardKind::kContains, .guards = {guard}, .pairs = {first, second, third}}};
}

constexpr ListedLine AnyOf(std::array<std::string_view, 3> guards, ReplacementPair first,
                           ReplacementPair second = {}, ReplacementPair third = {}) {
  return {.rule = {.kind = GuardKind::kContainsAnyOf,
                   .guards = guards,
                   .pairs = {first, second, third}}};
}

constexpr ListedLine ButNot(std::string_view guard, std::string_view absent, ReplacementPair pair) {
  return {.rule = {.kind = GuardKind::kContainsButNot, .guards = {guard, absent}, .pairs = {pair}}};
}

// A heading, and the chapter it starts (0 for none).
constexpr ListedLine Heading(std::string_view heading, std::string_view spoken,
                             std::int32_t chapter) {
  return {.rule = {.kind = GuardKind::kContains,
                   .guards = {heading},
                   .pairs = {P(heading, spoken)},
                   .chapter = chapter,
                   .heading = true}};
}

// The place of the book's own rows: the listing's rows `slot` to
// `slot + listingRows - 1` were another book's.
constexpr ListedLine BookSlot(int slot, int listingRows) {
  return {.bookSlot = slot, .listingRows = listingRows};
}

// Book rows, in the same three shapes.
constexpr BookRow Book(int slot, std::string_view guard, std::string_view replacement) {
  return {slot, Row(guard, replacement).rule};
}
constexpr BookRow Book(int slot, ListedLine line) {
  return {slot, line.rule};
}

}  // namespace tarnwell::table_builders

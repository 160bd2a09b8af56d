#include "text_primitives.h"

#include <gtest/gtest.h>

namespace tarnwell {
namespace {

TEST(PositionOf, FindsFirstOccurrenceOneBased) {
  EXPECT_EQ(PositionOf("b", "abcb"), 2u);
  EXPECT_EQ(PositionOf("abc", "abc"), 1u);
  EXPECT_EQ(PositionOf("x", "abc"), 0u);
  EXPECT_EQ(PositionOf("", "abc"), 0u);
  EXPECT_EQ(PositionOf("a", ""), 0u);
  EXPECT_EQ(PositionOf("A", "abc"), 0u) << "case-sensitive";
}
}  // namespace
}  // namespace tarnwell

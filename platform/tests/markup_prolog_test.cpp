/*
 * Tests FindDoctype, which gives the begin and end offsets of a markup text's document type
 * declaration. The test cuts that span out of the markup and compares it with the expected
 * declaration text, using "" when none is found. The rows show what may come before the
 * declaration and what may not end it.
 */
#include "platform/markup_prolog.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tarnwell {
namespace {

struct DoctypeCase {
  const char* name;
  std::string markup;
  std::string doctype;  // what FindDoctype spans; "" for nullopt
};
void PrintTo(const DoctypeCase& c, std::ostream* os) {
  *os << c.name;
}

class FindDoctypeTest : public ::testing::TestWithParam<DoctypeCase> {};

// The span is half-open, so its length is end minus begin; "<!DOCTYPE html>" at offset 0 spans 0
// to 15.
TEST_P(FindDoctypeTest, SpansTheWholeDeclaration) {
  const auto span = FindDoctype(GetParam().markup);
  const std::string found =
      span ? GetParam().markup.substr(span->begin, span->end - span->begin) : "";
  EXPECT_EQ(found, GetParam().doctype);
}

// A byte order mark, an XML declaration and comments may come before the declaration, and a
// DOCTYPE inside a comment does not count. A '>' inside quotes, or inside the bracketed internal
// subset with its own quotes and comments, does not end it. One after the root element is not
// found. An unterminated subset, quote or comment gives no span at all.
const DoctypeCase kDoctypeCases[] = {
    {"Html", "<!DOCTYPE html><html/>", "<!DOCTYPE html>"},
    {"AfterMarkDeclarationAndComment",
     "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- made <!DOCTYPE x> by hand -->\n"
     "<!doctype html>\n<html/>",
     "<!doctype html>"},
    {"PublicIdentifierHoldingACloser", "<!DOCTYPE html PUBLIC \"-//A>B//EN\" 'x.dtd'><html/>",
     "<!DOCTYPE html PUBLIC \"-//A>B//EN\" 'x.dtd'>"},
    {"InternalSubset",
     "<!DOCTYPE html [\n<!ENTITY a \"]>\">\n<!-- ]> -->\n<!ENTITY b '>'>\n]><html/>",
     "<!DOCTYPE html [\n<!ENTITY a \"]>\">\n<!-- ]> -->\n<!ENTITY b '>'>\n]>"},
    {"BlanksAfterTheSubset", "<!DOCTYPE html [<!ENTITY a \"x\">] ><p/>",
     "<!DOCTYPE html [<!ENTITY a \"x\">] >"},
    {"None", "<html><body/></html>", ""},
    {"AfterTheRoot", "<html><!DOCTYPE html></html>", ""},
    {"SubsetNeverEnds", "<!DOCTYPE html [<!ENTITY a \"x\">\n<html/>", ""},
    {"QuoteNeverEnds", "<!DOCTYPE html SYSTEM \"x.dtd><html/>", ""},
    {"CommentNeverEnds", "<!-- <!DOCTYPE html>", ""},
};
INSTANTIATE_TEST_SUITE_P(Markup, FindDoctypeTest, ::testing::ValuesIn(kDoctypeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwell

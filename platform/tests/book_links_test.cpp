/*
 * Checks ResolveBookLink, which takes the path of the entry holding a link and the link's href,
 * against a table of expected kind, entry path and fragment. Inside links resolve against the
 * base's folder, with dot segments, percent escapes, queries and surrounding blanks handled. Links
 * that climb above the book's top or are absolute come back as kOutside, and links with a scheme
 * come back as kExternal; both carry an empty entry and fragment.
 */
#include "platform/book_links.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tarnwell {
namespace {

constexpr auto kRowName = [](const auto& info) { return std::string(info.param.name); };

using Kind = BookLink::Kind;

// entry and fragment are the resolved path and the text after '#', both empty for every row that
// is not kInside.
struct LinkCase {
  const char* name;
  const char* base;
  const char* href;
  Kind kind;
  const char* entry;
  const char* fragment;
};
void PrintTo(const LinkCase& c, std::ostream* os) {
  *os << c.name;
}

class BookLinkTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(BookLinkTest, ResolvesWithinTheBookOnly) {
  // All three fields are compared on every row, so a kOutside or kExternal result that still
  // filled in an entry or fragment would fail.
  const BookLink link = ResolveBookLink(GetParam().base, GetParam().href);
  EXPECT_EQ(link.kind, GetParam().kind);
  EXPECT_EQ(link.entry, GetParam().entry);
  EXPECT_EQ(link.fragment, GetParam().fragment);
}

// Worked rows: UpAFolder starts in OEBPS/text, and '..' drops text, giving OEBPS/images/map.png.
// ClimbsOut starts in OEBPS, so two '..' steps go one above the top and give kOutside. With an
// empty base, AtTheTop resolves from the book's root. ColonAfterSlash shows that a colon after a
// slash keeps the href a path rather than a scheme. OnlyTheFolder is a bare '..' from OEBPS: it
// names the root folder itself, not an entry, and comes back kOutside.
const LinkCase kLinkCases[] = {
    {"BesideTheBase", "OEBPS/content.opf", "text/one.xhtml", Kind::kInside, "OEBPS/text/one.xhtml",
     ""},
    {"AtTheTop", "", "OEBPS/content.opf", Kind::kInside, "OEBPS/content.opf", ""},
    {"WithFragment", "OEBPS/nav.xhtml", "text/one.xhtml#part-2", Kind::kInside,
     "OEBPS/text/one.xhtml", "part-2"},
    {"FragmentOnly", "OEBPS/text/one.xhtml", "#note-3", Kind::kInside, "OEBPS/text/one.xhtml",
     "note-3"},
    {"UpAFolder", "OEBPS/text/one.xhtml", "../images/map.png", Kind::kInside,
     "OEBPS/images/map.png", ""},
    {"DotSegments", "OEBPS/content.opf", "./text/./two.xhtml", Kind::kInside,
     "OEBPS/text/two.xhtml", ""},
    {"PercentEscapes", "OEBPS/content.opf", "text/chapter%20one.xhtml#caf%C3%A9", Kind::kInside,
     "OEBPS/text/chapter one.xhtml", "caf\xC3\xA9"},
    {"QueryDropped", "OEBPS/content.opf", "one.xhtml?x=1#top", Kind::kInside, "OEBPS/one.xhtml",
     "top"},
    {"BlanksAround", "OEBPS/content.opf", "  one.xhtml\n", Kind::kInside, "OEBPS/one.xhtml", ""},
    {"ClimbsOut", "OEBPS/content.opf", "../../etc/passwd", Kind::kOutside, "", ""},
    {"ClimbsOutFromTheTop", "", "../secret.xhtml", Kind::kOutside, "", ""},
    // Decoding comes before the segments are resolved, so escapes cannot hide a climb.
    {"EscapedClimb", "OEBPS/content.opf", "%2E%2E/%2E%2E/etc/passwd", Kind::kOutside, "", ""},
    {"AbsolutePath", "OEBPS/content.opf", "/etc/passwd", Kind::kOutside, "", ""},
    {"Web", "OEBPS/text/one.xhtml", "https://example.org/a#b", Kind::kExternal, "", ""},
    {"Mail", "OEBPS/text/one.xhtml", "mailto:reader@example.org", Kind::kExternal, "", ""},
    {"FileUrl", "OEBPS/text/one.xhtml", "file:///etc/passwd", Kind::kExternal, "", ""},
    {"ColonAfterSlash", "OEBPS/content.opf", "text/a:b.xhtml", Kind::kInside,
     "OEBPS/text/a:b.xhtml", ""},
    {"OnlyTheFolder", "OEBPS/content.opf", "..", Kind::kOutside, "", ""},
};
// Generated names take the form Hrefs/BookLinkTest.ResolvesWithinTheBookOnly/<row name>.
INSTANTIATE_TEST_SUITE_P(Hrefs, BookLinkTest, ::testing::ValuesIn(kLinkCases), kRowName);

}  // namespace
}  // namespace tarnwell

#include "tools/book_rtf.h"

#include <cstdio>
#include <vector>

#include "reading/code_page_1252.h"

namespace tarnwell {
namespace {

constexpr std::string_view kHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033"
    "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Georgia;}{\\f1\\fswiss\\fprq2\\fcharset0 "
    "Arial;}}\r\n"
    "{\\colortbl ;\\red0\\green0\\blue0;\\red128\\green0\\blue0;}\r\n"
    "{\\*\\generator Tarnwell book maker 1.0;}";
constexpr std::string_view kDocumentStart = "\\viewkind4\\uc1\r\n";

// The title page's second line names the author so.
constexpr std::string_view kAuthorPrefix = "by ";

constexpr std::string_view kTitleFormat = "\\pard\\qc\\cf2\\b\\f0\\fs40 ";
constexpr std::string_view kHeadingFormat = "\\pard\\qc\\cf2\\b\\f0\\fs28 ";
constexpr std::string_view kBodyFormat = "\\pard\\cf1\\b0\\f0\\fs24 ";

// Escapes the RTF specials and writes bytes above 127 as \'hh.
void AppendEscaped(std::string& rtf, std::string_view cp1252) {
  for (char c : cp1252) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\' || c == '{' || c == '}') {
      rtf.push_back('\\');
      rtf.push_back(c);
    } else if (byte >= 0x80) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\'%02x", byte);
      rtf.append(hex);
    } else if (c == '\t') {
      rtf.append("\\tab ");
    } else {
      rtf.push_back(c);
    }
  }
}

// The document's description, as word processors record it, from the title
// page: its first line is the title, and a second line "by ..." names the
// author. Nothing when the title page is not UTF-8 that code page 1252 holds.
std::string InfoGroup(const std::vector<std::string_view>& paragraphs) {
  if (paragraphs.empty()) return "";
  const auto title = Utf8ToCp1252(paragraphs[0]);
  if (!title) return "";
  std::string info = "{\\info{\\title ";
  AppendEscaped(info, *title);
  info.push_back('}');
  if (paragraphs.size() > 1 && paragraphs[1].starts_with(kAuthorPrefix)) {
    if (const auto author = Utf8ToCp1252(paragraphs[1].substr(kAuthorPrefix.size()))) {
      info.append("{\\author ");
      AppendEscaped(info, *author);
      info.push_back('}');
    }
  }
  info.append("}");
  return info;
}

}  // namespace

bool IsHeadingLine(std::string_view line) {
  return line.starts_with("CHAPTER ") || line == "P R E F A C E";
}

std::optional<std::string> WriteBookRtf(const BookSource& source) {
  const std::vector<std::string_view> paragraphs = SourceParagraphs(source);
  std::string rtf(kHeader);
  rtf.append(InfoGroup(paragraphs));
  rtf.append(kDocumentStart);
  bool first = true;
  for (std::string_view paragraph : paragraphs) {
    const auto bytes = Utf8ToCp1252(paragraph);
    if (!bytes) return std::nullopt;
    if (!first) rtf.append("\\par\r\n");  // the empty paragraph between paragraphs
    rtf.append(first ? kTitleFormat : IsHeadingLine(paragraph) ? kHeadingFormat : kBodyFormat);
    AppendEscaped(rtf, *bytes);
    rtf.append("\\par\r\n");
    first = false;
  }
  rtf.append("}\r\n");
  return rtf;
}

BookBuildResult BuildBookRtf(const std::filesystem::path& sourceFolder) {
  try {
    auto rtf = WriteBookRtf(ReadBookSource(sourceFolder));
    if (!rtf) return {std::nullopt, "the book source is not valid UTF-8"};
    return {std::move(rtf), {}};
  } catch (const BookSourceError& error) {
    return {std::nullopt, error.what()};
  }
}

}  // namespace tarnwell

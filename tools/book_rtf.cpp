#include "book_rtf.h"

#include <cstdio>

#include "code_page_1252.h"

namespace tarnwell {
namespace {

constexpr std::string_view kHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033"
    "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Georgia;}{\\f1\\fswiss\\fprq2\\fcharset0 "
    "Arial;}}\r\n"
    "{\\colortbl ;\\red0\\green0\\blue0;\\red128\\green0\\blue0;}\r\n"
    "{\\*\\generator Tarnwell book maker 1.0;}\\viewkind4\\uc1\r\n";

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

}  // namespace

bool IsHeadingLine(std::string_view line) {
  return line.starts_with("CHAPTER ") || line == "P R E F A C E";
}

std::optional<std::string> WriteBookRtf(const BookSource& source) {
  std::string rtf(kHeader);
  bool first = true;
  for (std::string_view paragraph : SourceParagraphs(source)) {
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

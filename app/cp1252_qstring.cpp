#include "app/cp1252_qstring.h"

#include "reading/code_page_1252.h"

namespace tarnwell {

std::string ToCp1252(QStringView text) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  for (const QChar unit : text) {
    bytes.push_back(static_cast<char>(CodePointToCp1252(unit.unicode()).value_or('?')));
  }
  return bytes;
}

QString FromCp1252(std::string_view bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (const char byte : bytes) {
    // Every code point of the code page lies in the Basic Multilingual Plane.
    text.append(QChar(static_cast<char16_t>(Cp1252ToCodePoint(static_cast<unsigned char>(byte)))));
  }
  return text;
}

}  // namespace tarnwell

// The window's one conversion between its text (QString) and the code page
// 1252 bytes that the reading pipeline takes, over code_page_1252.h.
#pragma once

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

namespace tarnwell {

// One byte for each UTF-16 unit of `text`, so that a position in the result is
// the same position in the text; a unit that code page 1252 lacks (also each
// half of a character beyond the Basic Multilingual Plane) becomes "?". Never
// fails.
std::string ToCp1252(QStringView text);

// One UTF-16 unit for each byte of `bytes`. Never fails: every byte has a
// character, the five the code page leaves undefined their C1 controls.
QString FromCp1252(std::string_view bytes);

}  // namespace tarnwell

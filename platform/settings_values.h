// How the settings file spells its integers, and where it lies beside the
// executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwell {

// Cuts the path before its extension and appends `extension`. The extension is
// what follows the last full stop of the file name; "/", "\" and ":" separate
// folders, so a full stop in a folder name is never taken for one.
std::string ChangeFileExt(std::string_view path, std::string_view extension);

// Reads a settings integer: optional sign and decimal digits, or hex digits after
// "0x", "0X" or "$"; it must fit 32 bits and nothing may follow it.
std::optional<std::int32_t> ParseSettingsInteger(std::string_view text);

// ParseSettingsInteger, or `fallback` when the text is not such an integer.
std::int32_t ReadSettingsInteger(std::string_view text, std::int32_t fallback);

// Decimal text, with a minus sign when negative, no leading zeros, no blanks.
std::string FormatSettingsInteger(std::int32_t value);

}  // namespace tarnwell

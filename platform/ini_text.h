// Reading and editing the text of an INI file, without any file access.
// Section and key names match case-insensitively (ASCII), blanks around names
// and values are ignored, lines may end in CR LF, LF or CR.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarnwell {

// The trimmed value of the first `key` line in the first [section], with one
// pair of matching surrounding quotes removed; nullopt when there is none.
std::optional<std::string> FindIniValue(std::string_view iniText, std::string_view section,
                                        std::string_view key);

// The INI text with `key` set to `value`. An existing key line is replaced in
// place; a missing key is added after the last non-blank line of its section; a
// missing section is added at the end. Every line written ends in CR LF; all
// other bytes are kept as they are.
std::string SetIniValue(std::string_view iniText, std::string_view section, std::string_view key,
                        std::string_view value);

}  // namespace tarnwell

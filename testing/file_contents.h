// Files as the tests write their fixtures and read back what the code wrote.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tarnwell::test {

// The file's bytes, exactly as stored; "" when it is missing or cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// Replaces the file's content by `bytes`, exactly as given, creating the file
// when it is missing. Throws std::runtime_error naming the path when it cannot.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace tarnwell::test

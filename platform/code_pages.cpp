#include "platform/code_pages.h"

#include <iconv.h>

#include <map>
#include <optional>
#include <utility>

#include "reading/code_page_1252.h"

namespace tarnwell {
namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Supported code pages by Windows number, with the converter's name for each.
// Code page 1252 is not here: its own table keeps the reading pipeline's bytes.
constexpr std::pair<int, const char*> kConverterNames[] = {
    {437, "CP437"},   {850, "CP850"},       {852, "CP852"},          {866, "CP866"},
    {874, "CP874"},   {1250, "CP1250"},     {1251, "CP1251"},        {1253, "CP1253"},
    {1254, "CP1254"}, {1255, "CP1255"},     {1256, "CP1256"},        {1257, "CP1257"},
    {1258, "CP1258"}, {10000, "MACINTOSH"}, {10007, "MAC-CYRILLIC"}, {10029, "MAC-CENTRALEUROPE"},
};

// Font character sets (\fcharsetN) and the code pages they stand for.
constexpr std::pair<int, int> kCharsetCodePages[] = {
    {0, 1252},   {77, 10000}, {128, 932},  {129, 949},  {130, 1361}, {134, 936},
    {136, 950},  {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256},
    {186, 1257}, {204, 1251}, {222, 874},  {238, 1250}, {254, 437},  {255, 850},
};

// One conversion descriptor of the system's converter, from a code page to UTF-32.
class Converter {
 public:
  explicit Converter(const char* codePage) : descriptor_(iconv_open("UTF-32LE", codePage)) {}
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter() {
    if (Opened()) iconv_close(descriptor_);
  }

  bool Opened() const { return descriptor_ != reinterpret_cast<iconv_t>(-1); }

  // The one code point that `byte` stands for, or nullopt when it stands for none.
  std::optional<char32_t> DecodeByte(unsigned char byte) {
    iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);  // a fresh shift state
    char input = static_cast<char>(byte);
    char* in = &input;
    std::size_t inLeft = 1;
    char output[16];
    char* out = output;
    std::size_t outLeft = sizeof output;
    if (iconv(descriptor_, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
      return std::nullopt;
    }
    // Converters that combine letters with following accents hold a letter back.
    if (iconv(descriptor_, nullptr, nullptr, &out, &outLeft) == static_cast<std::size_t>(-1)) {
      return std::nullopt;
    }
    if (sizeof output - outLeft != 4) return std::nullopt;
    char32_t codePoint = 0;
    for (int i = 3; i >= 0; --i)
      codePoint = (codePoint << 8) | static_cast<unsigned char>(output[i]);
    return codePoint;
  }

 private:
  iconv_t descriptor_;
};

std::optional<SingleByteCodePage> BuildCodePage(const char* converterName) {
  Converter converter(converterName);
  if (!converter.Opened()) return std::nullopt;
  std::array<char32_t, 128> upperHalf{};
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    upperHalf[static_cast<std::size_t>(byte - 0x80)] =
        converter.DecodeByte(static_cast<unsigned char>(byte)).value_or(kReplacementCharacter);
  }
  return SingleByteCodePage(upperHalf);
}

const std::map<int, SingleByteCodePage>& ConvertedCodePages() {
  static const auto* const pages = [] {
    auto* built = new std::map<int, SingleByteCodePage>;
    for (const auto& [number, name] : kConverterNames) {
      if (auto page = BuildCodePage(name)) built->emplace(number, *page);
    }
    return built;
  }();
  return *pages;
}

}  // namespace

const SingleByteCodePage& Cp1252CodePage() {
  static const SingleByteCodePage page = [] {
    std::array<char32_t, 128> upperHalf{};
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
      upperHalf[static_cast<std::size_t>(byte - 0x80)] =
          Cp1252ToCodePoint(static_cast<unsigned char>(byte));
    }
    return SingleByteCodePage(upperHalf);
  }();
  return page;
}

const SingleByteCodePage* FindCodePage(int number) {
  if (number == 1252) return &Cp1252CodePage();
  const auto& pages = ConvertedCodePages();
  const auto found = pages.find(number);
  return found == pages.end() ? nullptr : &found->second;
}

int CodePageOfCharset(int charset) {
  for (const auto& [set, codePage] : kCharsetCodePages) {
    if (set == charset) return codePage;
  }
  return 0;
}

}  // namespace tarnwell

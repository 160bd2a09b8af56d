// A single-pass RTF reader without recursion: group state lives on an explicit
// stack of bounded depth, so hostile nesting cannot exhaust the call stack.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "code_page_1252.h"
#include "rich_document_builder.h"
#include "rich_text.h"
#include "rtf_control_words.h"

namespace tarnwell {
namespace {

// Word processors nest a few dozen groups at most.
constexpr std::size_t kMaxGroupDepth = 1000;
// Numeric parameters saturate here; far above any \bin count that can fit.
constexpr std::int64_t kMaxParameter = std::int64_t{1} << 40;
// \ucN beyond this is hostile; the cap keeps the counter small.
constexpr std::int64_t kMaxFallbackCount = 1 << 16;
constexpr int kMaxFontSizeHalfPoints = 3276;

[[noreturn]] void NotValid() {
  throw RichTextError("Not valid rich text");
}

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct GroupState {
  CharacterFormat format;
  ParagraphAlignment alignment = ParagraphAlignment::Left;
  std::int64_t unicodeFallbackCount = 1;  // \ucN
  bool skipping = false;                  // inside a destination without visible text
  bool hidden = false;                    // \v
};

class RtfReader {
 public:
  RtfReader(std::string_view bytes, std::size_t textLimit) : bytes_(bytes), builder_(textLimit) {}

  RichDocument Read() {
    if (!bytes_.starts_with("{\\rtf") || (bytes_.size() > 5 && IsAsciiLetter(bytes_[5]))) {
      NotValid();
    }
    while (pos_ < bytes_.size()) {
      const char c = bytes_[pos_];
      switch (c) {
        case '{':
          ++pos_;
          OpenGroup();
          break;
        case '}':
          ++pos_;
          if (CloseGroup()) return FinishAfterOuterGroup();
          break;
        case '\\':
          ReadControl();
          break;
        case '\r':
        case '\n':
        case '\0':
          ++pos_;  // line breaks in the file only wrap its lines
          break;
        default:
          ++pos_;
          Text(c);
      }
    }
    NotValid();  // the file ends inside a group
  }

 private:
  GroupState& State() { return groups_.back(); }

  void OpenGroup() {
    if (groups_.size() >= kMaxGroupDepth) NotValid();
    groups_.push_back(groups_.empty() ? GroupState{} : groups_.back());
    pendingFallback_ = 0;
  }

  // Returns true when the outermost group has closed.
  bool CloseGroup() {
    finalAlignment_ = State().alignment;
    groups_.pop_back();
    pendingFallback_ = 0;
    return groups_.empty();
  }

  RichDocument FinishAfterOuterGroup() {
    // Only blanks and padding may follow; a stray brace means the groups do not balance.
    for (; pos_ < bytes_.size(); ++pos_) {
      const char c = bytes_[pos_];
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\0' && c != '\x1a') NotValid();
    }
    return builder_.Finish(finalAlignment_);
  }

  // The next visible token stands in for the \uN before it and is dropped.
  bool TakeFallbackSlot() {
    if (pendingFallback_ == 0) return false;
    --pendingFallback_;
    return true;
  }

  void Text(char byte) {
    if (!TakeFallbackSlot()) Emit(byte);
  }

  void Emit(char byte) {
    afterHighSurrogate_ = false;
    // Line breaks come only from \par and \line, so an escaped CR or LF is
    // dropped like a raw one; so is NUL.
    if (byte == '\r' || byte == '\n' || byte == '\0') return;
    if (!State().skipping && !State().hidden) builder_.AppendCharacter(byte, State().format);
  }

  void EmitCodePoint(std::int64_t codePoint) {
    if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
      Emit('?');  // a pair stands for one character beyond code page 1252
      afterHighSurrogate_ = true;
    } else if (codePoint >= 0xDC00 && codePoint <= 0xDFFF) {
      if (!afterHighSurrogate_) Emit('?');
      afterHighSurrogate_ = false;
    } else if (codePoint > 0 && codePoint <= 0x10FFFF) {
      const auto byte = CodePointToCp1252(static_cast<char32_t>(codePoint));
      Emit(static_cast<char>(byte.value_or('?')));
    } else if (codePoint != 0) {
      Emit('?');
    }
  }

  void ReadControl() {
    if (pos_ + 1 >= bytes_.size()) NotValid();
    const char next = bytes_[pos_ + 1];
    if (IsAsciiLetter(next)) {
      ReadControlWord();
    } else if (next == '\'') {
      if (pos_ + 4 > bytes_.size()) NotValid();
      const int high = HexValue(bytes_[pos_ + 2]);
      const int low = HexValue(bytes_[pos_ + 3]);
      if (high < 0 || low < 0) NotValid();
      pos_ += 4;
      Text(static_cast<char>(high * 16 + low));
    } else {
      pos_ += 2;
      ApplyControlSymbol(next);
    }
  }

  void ReadControlWord() {
    const std::size_t nameBegin = pos_ + 1;
    std::size_t end = nameBegin;
    while (end < bytes_.size() && IsAsciiLetter(bytes_[end])) ++end;
    const auto name = bytes_.substr(nameBegin, end - nameBegin);

    // A minus sign belongs to the word only when a digit follows it.
    bool negative = false;
    if (end + 1 < bytes_.size() && bytes_[end] == '-' && IsDigit(bytes_[end + 1])) {
      negative = true;
      ++end;
    }
    bool hasParameter = false;
    std::int64_t parameter = 0;
    for (; end < bytes_.size() && IsDigit(bytes_[end]); ++end) {
      hasParameter = true;
      parameter = std::min(parameter * 10 + (bytes_[end] - '0'), kMaxParameter);
    }
    if (negative) parameter = -parameter;
    if (end < bytes_.size() && bytes_[end] == ' ') ++end;  // the delimiter space
    pos_ = end;
    ApplyControlWord(FindRtfControlWord(name), hasParameter, parameter);
  }

  void ApplyControlWord(const RtfControlWord* word, bool hasParameter, std::int64_t parameter) {
    if (word && word->action == RtfAction::kBinary) {
      SkipBinary(hasParameter ? parameter : 0);
      TakeFallbackSlot();
      return;
    }
    if (TakeFallbackSlot() || !word) return;
    GroupState& state = State();
    const bool on = !hasParameter || parameter != 0;
    switch (word->action) {
      case RtfAction::kSkipDestination:
        state.skipping = true;
        break;
      case RtfAction::kCharacter:
        Emit(static_cast<char>(word->value));
        break;
      case RtfAction::kNothing:
        break;
      case RtfAction::kParagraphEnd:
        if (!state.skipping) builder_.EndParagraph(state.alignment);
        break;
      case RtfAction::kLineBreak:
        if (!state.skipping) builder_.BreakLine();
        break;
      case RtfAction::kSoftParagraphEnd:
        if (!state.skipping && builder_.HasOpenText()) builder_.EndParagraph(state.alignment);
        break;
      case RtfAction::kBold:
        state.format.bold = on;
        break;
      case RtfAction::kItalic:
        state.format.italic = on;
        break;
      case RtfAction::kUnderline:
        state.format.underline = on;
        break;
      case RtfAction::kUnderlineNone:
        state.format.underline = false;
        break;
      case RtfAction::kFontSize:
        state.format.fontSizeHalfPoints =
            hasParameter && parameter > 0 && parameter <= kMaxFontSizeHalfPoints
                ? static_cast<int>(parameter)
                : 0;
        break;
      case RtfAction::kHidden:
        state.hidden = on;
        break;
      case RtfAction::kPlain:
        state.format = CharacterFormat{};
        state.hidden = false;
        break;
      case RtfAction::kParagraphDefault:
        state.alignment = ParagraphAlignment::Left;
        break;
      case RtfAction::kAlignment:
        state.alignment = static_cast<ParagraphAlignment>(word->value);
        break;
      case RtfAction::kUnicodeSkipCount:
        if (hasParameter)
          state.unicodeFallbackCount = std::clamp<std::int64_t>(parameter, 0, kMaxFallbackCount);
        break;
      case RtfAction::kUnicodeCharacter:
        if (!hasParameter) break;
        EmitCodePoint(parameter < 0 ? parameter + 65536 : parameter);
        pendingFallback_ = state.unicodeFallbackCount;
        break;
      case RtfAction::kBinary:
        break;  // handled above
    }
  }

  void ApplyControlSymbol(char symbol) {
    switch (symbol) {
      case '\\':
      case '{':
      case '}':
        Text(symbol);
        break;
      case '~':
        Text('\xA0');  // no-break space
        break;
      case '_':
        Text('-');  // non-breaking hyphen
        break;
      case '*':
        State().skipping = true;  // a destination this reader need not know
        break;
      case '\r':
      case '\n':
        // A backslash before a line break in the file is a paragraph mark.
        if (!TakeFallbackSlot() && !State().skipping) builder_.EndParagraph(State().alignment);
        break;
      case '\t':
        Text('\t');
        break;
      default:
        TakeFallbackSlot();  // \- (optional hyphen) and the rest show nothing
    }
  }

  void SkipBinary(std::int64_t count) {
    if (count < 0) count = 0;
    if (static_cast<std::uint64_t>(count) > bytes_.size() - pos_) NotValid();
    pos_ += static_cast<std::size_t>(count);
  }

  std::string_view bytes_;
  std::size_t pos_ = 0;
  std::vector<GroupState> groups_;
  std::int64_t pendingFallback_ = 0;
  bool afterHighSurrogate_ = false;
  ParagraphAlignment finalAlignment_ = ParagraphAlignment::Left;
  RichDocumentBuilder builder_;
};

}  // namespace

RichDocument ParseRichText(std::string_view fileBytes, std::size_t textLimit) {
  return RtfReader(fileBytes, textLimit).Read();
}

RichDocument ParseRichText(std::string_view fileBytes) {
  return ParseRichText(fileBytes, kDefaultTextLimit);
}

}  // namespace tarnwell

// A single-pass RTF reader without recursion: group state lives on an explicit
// stack of bounded depth, so hostile nesting cannot exhaust the call stack.
// Damage is read past the way word processors read it: whatever can be shown
// is shown, and nothing of the file's markup ever becomes text but a broken
// "\'" escape.
#include "platform/rtf_reader.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

#include "platform/code_pages.h"
#include "platform/rich_document_builder.h"
#include "platform/rtf_control_words.h"
#include "reading/code_page_1252.h"

namespace tarnwell {
namespace {

// Word processors nest a few dozen groups at most; deeper groups share the
// state of the deepest one kept.
constexpr std::size_t kMaxGroupDepth = 1000;
// Numeric parameters saturate here; far above any \bin count that can fit.
constexpr std::int64_t kMaxParameter = std::int64_t{1} << 40;
// \ucN beyond this is hostile; the cap keeps the counter small.
constexpr std::int64_t kMaxFallbackCount = 1 << 16;
constexpr int kMaxFontSizeHalfPoints = 3276;
// Real font tables hold a few hundred fonts; the cap bounds hostile ones.
constexpr std::size_t kMaxFonts = 1 << 16;
constexpr std::int64_t kNoFont = -1;
// A title or author longer than this is no name a player shows; the cap
// bounds hostile ones.
constexpr std::size_t kMaxInfoBytes = 1024;

constexpr std::string_view kHeader = "{\\rtf";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The code page with this number; nullptr for one this reader cannot decode.
const SingleByteCodePage* CodePageNumbered(std::int64_t number) {
  if (number <= 0 || number > std::numeric_limits<int>::max()) return nullptr;
  return FindCodePage(static_cast<int>(number));
}

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Where "{\rtf" starts, after an optional byte-order mark and blanks; npos
// when the bytes are not rich text.
std::size_t HeaderPosition(std::string_view bytes) {
  std::size_t pos = bytes.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  while (pos < bytes.size() && IsBlank(bytes[pos])) ++pos;
  const auto rest = bytes.substr(pos);
  if (!rest.starts_with(kHeader)) return std::string_view::npos;
  if (rest.size() > kHeader.size() && IsAsciiLetter(rest[kHeader.size()])) {
    return std::string_view::npos;  // another control word, such as \rtfx
  }
  return pos;
}

// Which part of the document's description a group's text belongs to.
enum class InfoField { kNone, kTitle, kAuthor };

struct GroupState {
  CharacterFormat format;
  ParagraphAlignment alignment = ParagraphAlignment::Left;
  std::int64_t unicodeFallbackCount = 1;  // \ucN
  std::int64_t font = kNoFont;            // \fN; kNoFont: the default font
  bool skipping = false;                  // inside a destination without visible text
  bool inFontTable = false;
  bool inInfo = false;  // inside \info
  InfoField field = InfoField::kNone;
  bool hidden = false;  // \v
};

class RtfReader {
 public:
  RtfReader(std::string_view bytes, std::size_t textLimit) : bytes_(bytes), builder_(textLimit) {}

  RichDocument Read() {
    pos_ = HeaderPosition(bytes_);
    if (pos_ == std::string_view::npos) throw RichTextError("Not valid rich text");
    while (pos_ < bytes_.size()) {
      const char c = bytes_[pos_];
      switch (c) {
        case '{':
          ++pos_;
          OpenGroup();
          break;
        case '}':
          ++pos_;
          // Whatever follows the document's own group is not part of it.
          if (CloseGroup()) return Finish();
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
    // The file ends inside open groups: what was read stands, and they close here.
    while (!CloseGroup()) {
    }
    return Finish();
  }

 private:
  RichDocument Finish() {
    RichDocument document = builder_.Finish(finalAlignment_);
    document.info = std::move(info_);
    return document;
  }

  GroupState& State() { return groups_.back(); }

  void OpenGroup() {
    pendingFallback_ = 0;
    if (groups_.size() >= kMaxGroupDepth) {
      ++groupsPastDepth_;
      return;
    }
    groups_.push_back(groups_.empty() ? GroupState{} : groups_.back());
  }

  // Returns true when the outermost group has closed.
  bool CloseGroup() {
    pendingFallback_ = 0;
    if (groupsPastDepth_ > 0) {
      --groupsPastDepth_;
      return false;
    }
    finalAlignment_ = State().alignment;
    groups_.pop_back();
    return groups_.empty();
  }

  // The next visible token stands in for the \uN before it and is dropped.
  bool TakeFallbackSlot() {
    if (pendingFallback_ == 0) return false;
    --pendingFallback_;
    return true;
  }

  // A byte of the file's text: ASCII as it stands, 8-bit in the code page in force.
  void Text(char byte) {
    if (!TakeFallbackSlot()) Emit(CurrentCodePage().Decode(static_cast<unsigned char>(byte)));
  }

  // A character given by name or escape: the same in every code page.
  void TextCharacter(char32_t codePoint) {
    if (!TakeFallbackSlot()) Emit(codePoint);
  }

  void Emit(char32_t codePoint) {
    afterHighSurrogate_ = false;
    // Line breaks come only from \par and \line, so an escaped CR or LF is
    // dropped like a raw one; so is NUL.
    if (codePoint == '\r' || codePoint == '\n' || codePoint == '\0') return;
    if (State().field != InfoField::kNone) {
      if (!State().hidden) AppendInfo(codePoint);
      return;
    }
    if (!State().skipping && !State().hidden) builder_.AppendCharacter(codePoint, State().format);
  }

  void AppendInfo(char32_t codePoint) {
    std::string& text = State().field == InfoField::kTitle ? info_.title : info_.author;
    if (text.size() < kMaxInfoBytes) AppendUtf8(text, codePoint);
  }

  // \title or \author inside \info: the group's text is that field, read
  // afresh each time one is given.
  void StartInfoField(InfoField field) {
    GroupState& state = State();
    if (!state.inInfo) return;
    state.field = field;
    (field == InfoField::kTitle ? info_.title : info_.author).clear();
  }

  // Characters beyond the 16-bit range stay "?", one per character: the
  // window counts a character as one position, as the reading pipeline does.
  void EmitCodePoint(std::int64_t codePoint) {
    if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
      Emit('?');  // a pair stands for one character beyond 16 bits
      afterHighSurrogate_ = true;
    } else if (codePoint >= 0xDC00 && codePoint <= 0xDFFF) {
      if (!afterHighSurrogate_) Emit('?');
      afterHighSurrogate_ = false;
    } else if (codePoint > 0 && codePoint <= 0xFFFF) {
      Emit(static_cast<char32_t>(codePoint));
    } else if (codePoint != 0) {
      Emit('?');
    }
  }

  const SingleByteCodePage& CurrentCodePage() const {
    const std::int64_t font = groups_.back().font == kNoFont ? defaultFont_ : groups_.back().font;
    if (font != kNoFont) {
      const auto found = fontCodePages_.find(font);
      if (found != fontCodePages_.end()) return *found->second;
    }
    return *documentCodePage_;
  }

  void SetDocumentCodePage(std::int64_t number) {
    // An unsupported page leaves the bytes in code page 1252, as before any declaration.
    const SingleByteCodePage* page = CodePageNumbered(number);
    documentCodePage_ = page ? page : &Cp1252CodePage();
  }

  // Only a page this reader can decode overrides the document's.
  void SetFontCodePage(std::int64_t number) {
    if (fontBeingDefined_ == kNoFont || number == 0) return;
    const SingleByteCodePage* page = CodePageNumbered(number);
    if (page == nullptr) {
      fontCodePages_.erase(fontBeingDefined_);
    } else if (fontCodePages_.size() < kMaxFonts || fontCodePages_.contains(fontBeingDefined_)) {
      fontCodePages_[fontBeingDefined_] = page;
    }
  }

  void ReadControl() {
    if (pos_ + 1 >= bytes_.size()) {
      ++pos_;  // a file cut after a backslash
      return;
    }
    const char next = bytes_[pos_ + 1];
    if (IsAsciiLetter(next)) {
      ReadControlWord();
    } else if (next == '\'') {
      ReadHexEscape();
    } else {
      pos_ += 2;
      ApplyControlSymbol(next);
    }
  }

  void ReadHexEscape() {
    const int high = pos_ + 2 < bytes_.size() ? HexValue(bytes_[pos_ + 2]) : -1;
    const int low = pos_ + 3 < bytes_.size() ? HexValue(bytes_[pos_ + 3]) : -1;
    if (high < 0 || low < 0) {
      // Not an escape after all: its two characters are text, and what
      // follows them is read as usual.
      pos_ += 2;
      Text('\\');
      Text('\'');
      return;
    }
    pos_ += 4;
    Text(static_cast<char>(high * 16 + low));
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
        state.field = InfoField::kNone;  // a nested destination is not the field's text
        break;
      case RtfAction::kFontTable:
        state.skipping = true;
        state.inFontTable = true;
        break;
      case RtfAction::kDocumentInfo:
        state.skipping = true;
        state.inInfo = true;
        break;
      case RtfAction::kDocumentTitle:
        StartInfoField(InfoField::kTitle);
        break;
      case RtfAction::kDocumentAuthor:
        StartInfoField(InfoField::kAuthor);
        break;
      case RtfAction::kCharacter:
        Emit(static_cast<char32_t>(word->value));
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
        state.font = kNoFont;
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
      case RtfAction::kCharacterSet:
        SetDocumentCodePage(word->value);
        break;
      case RtfAction::kDocumentCodePage:
        if (hasParameter) SetDocumentCodePage(parameter);
        break;
      case RtfAction::kFont:
        if (!hasParameter || parameter < 0) break;
        if (state.inFontTable) {
          fontBeingDefined_ = parameter;
        } else {
          state.font = parameter;
        }
        break;
      case RtfAction::kDefaultFont:
        if (hasParameter && parameter >= 0) defaultFont_ = parameter;
        break;
      case RtfAction::kFontCharset:
        if (state.inFontTable && hasParameter) {
          SetFontCodePage(
              CodePageOfCharset(static_cast<int>(std::clamp<std::int64_t>(parameter, -1, 256))));
        }
        break;
      case RtfAction::kFontCodePage:
        if (state.inFontTable && hasParameter) SetFontCodePage(parameter);
        break;
    }
  }

  void ApplyControlSymbol(char symbol) {
    switch (symbol) {
      case '\\':
      case '{':
      case '}':
        TextCharacter(static_cast<char32_t>(symbol));
        break;
      case '~':
        TextCharacter(0xA0);  // no-break space
        break;
      case '_':
        TextCharacter('-');  // non-breaking hyphen
        break;
      case '*':
        State().skipping = true;  // a destination this reader need not know
        State().field = InfoField::kNone;
        break;
      case '\r':
      case '\n':
        // A backslash before a line break in the file is a paragraph mark.
        if (!TakeFallbackSlot() && !State().skipping) builder_.EndParagraph(State().alignment);
        break;
      case '\t':
        TextCharacter('\t');
        break;
      default:
        TakeFallbackSlot();  // \- (optional hyphen) and the rest show nothing
    }
  }

  // A block cut short by the end of the file takes the rest of it.
  void SkipBinary(std::int64_t count) {
    if (count < 0) count = 0;
    pos_ += static_cast<std::size_t>(
        std::min(static_cast<std::uint64_t>(count), std::uint64_t{bytes_.size() - pos_}));
  }

  std::string_view bytes_;
  std::size_t pos_ = 0;
  std::vector<GroupState> groups_;
  std::size_t groupsPastDepth_ = 0;
  std::int64_t pendingFallback_ = 0;
  bool afterHighSurrogate_ = false;
  ParagraphAlignment finalAlignment_ = ParagraphAlignment::Left;
  const SingleByteCodePage* documentCodePage_ = &Cp1252CodePage();
  std::int64_t defaultFont_ = kNoFont;
  std::int64_t fontBeingDefined_ = kNoFont;
  std::unordered_map<std::int64_t, const SingleByteCodePage*> fontCodePages_;
  DocumentInfo info_;
  RichDocumentBuilder builder_;
};

}  // namespace

bool IsRichText(std::string_view fileBytes) {
  return HeaderPosition(fileBytes) != std::string_view::npos;
}

RichDocument ParseRichText(std::string_view fileBytes, std::size_t textLimit) {
  return RtfReader(fileBytes, textLimit).Read();
}

RichDocument ParseRichText(std::string_view fileBytes) {
  return ParseRichText(fileBytes, kBookTextLimit);
}

}  // namespace tarnwell

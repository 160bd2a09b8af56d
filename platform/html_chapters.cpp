#include "platform/html_chapters.h"

#include <libxml/HTMLparser.h>

#include <array>
#include <charconv>
#include <deque>
#include <unordered_map>

#include "platform/inline_style.h"
#include "platform/rich_document_builder.h"
#include "platform/xml_tree.h"
#include "reading/code_page_1252.h"

namespace tarnwell {
namespace {

// Styles nest no deeper than this; elements further in are read as text of
// the deepest element kept, so hostile nesting costs no more memory per
// element than flat markup.
constexpr std::size_t kMaxStyleDepth = 200;
// Heading sizes in half points, h1 to h6; body text keeps the view's size.
constexpr std::array<int, 6> kHeadingSizes = {36, 32, 28, 24, 24, 24};

enum class Kind : std::uint8_t {
  kInline,  // any element not named below: span, a, small ...
  kSkipped,
  kBlock,
  kCentered,
  kAside,
  kHeading,
  kList,
  kListItem,
  kIndented,  // blockquote, dd
  kPreformatted,
  kBold,
  kItalic,
  kUnderline,
  kMonospace,
  kLineBreak,
  kRule,
  kImage,
  kMath,
};

struct ElementKind {
  Kind kind = Kind::kInline;
  int level = 0;  // a heading's level
};

const std::unordered_map<std::string_view, ElementKind>& ElementKinds() {
  // clang-format off
  static const auto* kinds = new std::unordered_map<std::string_view, ElementKind>{
      // Never text: the head, code, media and form controls.
      {"head", {Kind::kSkipped}},   {"script", {Kind::kSkipped}},   {"style", {Kind::kSkipped}},
      {"template", {Kind::kSkipped}}, {"noscript", {Kind::kSkipped}}, {"title", {Kind::kSkipped}},
      {"rt", {Kind::kSkipped}},     {"rp", {Kind::kSkipped}},       {"svg", {Kind::kSkipped}},
      {"audio", {Kind::kSkipped}},  {"video", {Kind::kSkipped}},    {"iframe", {Kind::kSkipped}},
      {"canvas", {Kind::kSkipped}}, {"embed", {Kind::kSkipped}},    {"select", {Kind::kSkipped}},
      {"textarea", {Kind::kSkipped}}, {"input", {Kind::kSkipped}},  {"button", {Kind::kSkipped}},
      {"map", {Kind::kSkipped}},    {"meta", {Kind::kSkipped}},     {"link", {Kind::kSkipped}},
      {"param", {Kind::kSkipped}},  {"source", {Kind::kSkipped}},   {"track", {Kind::kSkipped}},
      {"datalist", {Kind::kSkipped}},
      // An epub:switch offers cases that a reader may not know and a default it
      // does: only the default is read.
      {"case", {Kind::kSkipped}},
      // Blocks: each starts and ends a paragraph.
      {"html", {Kind::kBlock}},     {"body", {Kind::kBlock}},       {"p", {Kind::kBlock}},
      {"div", {Kind::kBlock}},      {"section", {Kind::kBlock}},    {"article", {Kind::kBlock}},
      {"header", {Kind::kBlock}},   {"footer", {Kind::kBlock}},     {"nav", {Kind::kBlock}},
      {"main", {Kind::kBlock}},     {"address", {Kind::kBlock}},    {"figure", {Kind::kBlock}},
      {"figcaption", {Kind::kBlock}}, {"caption", {Kind::kBlock}},  {"details", {Kind::kBlock}},
      {"summary", {Kind::kBlock}},  {"dialog", {Kind::kBlock}},     {"fieldset", {Kind::kBlock}},
      {"legend", {Kind::kBlock}},   {"form", {Kind::kBlock}},       {"hgroup", {Kind::kBlock}},
      {"table", {Kind::kBlock}},    {"thead", {Kind::kBlock}},      {"tbody", {Kind::kBlock}},
      {"tfoot", {Kind::kBlock}},    {"tr", {Kind::kBlock}},         {"td", {Kind::kBlock}},
      {"th", {Kind::kBlock}},       {"dl", {Kind::kBlock}},         {"dt", {Kind::kBlock}},
      {"center", {Kind::kCentered}}, {"aside", {Kind::kAside}},
      {"h1", {Kind::kHeading, 1}},  {"h2", {Kind::kHeading, 2}},    {"h3", {Kind::kHeading, 3}},
      {"h4", {Kind::kHeading, 4}},  {"h5", {Kind::kHeading, 5}},    {"h6", {Kind::kHeading, 6}},
      {"ul", {Kind::kList}},        {"ol", {Kind::kList}},          {"menu", {Kind::kList}},
      {"dir", {Kind::kList}},       {"li", {Kind::kListItem}},
      {"blockquote", {Kind::kIndented}}, {"dd", {Kind::kIndented}},
      {"pre", {Kind::kPreformatted}}, {"listing", {Kind::kPreformatted}},
      {"xmp", {Kind::kPreformatted}},
      // Character formats.
      {"b", {Kind::kBold}},         {"strong", {Kind::kBold}},
      {"i", {Kind::kItalic}},       {"em", {Kind::kItalic}},        {"cite", {Kind::kItalic}},
      {"dfn", {Kind::kItalic}},     {"var", {Kind::kItalic}},
      {"u", {Kind::kUnderline}},    {"ins", {Kind::kUnderline}},
      {"code", {Kind::kMonospace}}, {"kbd", {Kind::kMonospace}},    {"samp", {Kind::kMonospace}},
      {"tt", {Kind::kMonospace}},
      // Empty elements, and MathML read by its alternative text.
      {"br", {Kind::kLineBreak}},   {"hr", {Kind::kRule}},          {"img", {Kind::kImage}},
      {"math", {Kind::kMath}},
  };
  // clang-format on
  return *kinds;
}

ElementKind KindOf(std::string_view localName) {
  const auto& kinds = ElementKinds();
  const auto found = kinds.find(localName);
  return found == kinds.end() ? ElementKind{} : found->second;
}

bool StartsBlock(Kind kind) {
  switch (kind) {
    case Kind::kBlock:
    case Kind::kCentered:
    case Kind::kAside:
    case Kind::kHeading:
    case Kind::kList:
    case Kind::kListItem:
    case Kind::kIndented:
    case Kind::kPreformatted:
      return true;
    default:
      return false;
  }
}

// What the walk asks of an element's attributes, read in one pass.
struct ElementAttributes {
  std::optional<std::string> id;
  std::optional<std::string> epubType;
  std::optional<std::string> role;
  std::optional<std::string> phonemes;  // ssml:ph
  std::optional<std::string> alphabet;  // ssml:alphabet
  std::optional<std::string> align;
  bool hidden = false;
};

ElementAttributes ReadAttributes(const xmlNode* element, bool isAnchor) {
  ElementAttributes attributes;
  attributes.id = xml::Attribute(element, "id");
  if (!attributes.id)
    attributes.id =
        xml::NamespacedAttribute(element, "http://www.w3.org/XML/1998/namespace", "xml:id");
  if (!attributes.id && isAnchor) attributes.id = xml::Attribute(element, "name");
  attributes.epubType = xml::NamespacedAttribute(element, xml::kOpsNamespace, "epub:type");
  attributes.role = xml::Attribute(element, "role");
  attributes.phonemes = xml::NamespacedAttribute(element, xml::kSsmlNamespace, "ssml:ph");
  attributes.alphabet = xml::NamespacedAttribute(element, xml::kSsmlNamespace, "ssml:alphabet");
  attributes.align = xml::Attribute(element, "align");
  attributes.hidden = xml::Attribute(element, "hidden").has_value() ||
                      StyleHidesElement(xml::Attribute(element, "style").value_or(""));
  return attributes;
}

bool TypeOrRoleIs(const ElementAttributes& attributes,
                  std::initializer_list<std::string_view> types,
                  std::initializer_list<std::string_view> roles) {
  for (const std::string_view type : types) {
    if (attributes.epubType && xml::HasToken(*attributes.epubType, type)) return true;
  }
  for (const std::string_view role : roles) {
    if (attributes.role && xml::HasToken(*attributes.role, role)) return true;
  }
  return false;
}

bool IsNote(Kind kind, const ElementAttributes& attributes) {
  return kind == Kind::kAside || TypeOrRoleIs(attributes,
                                              {"footnote", "endnote", "note", "rearnote",
                                               "footnotes", "endnotes", "rearnotes"},
                                              {"doc-footnote", "doc-endnote", "doc-endnotes"});
}

// Read in the middle of a sentence, these would only interrupt it.
bool IsInterruption(const ElementAttributes& attributes) {
  return TypeOrRoleIs(attributes, {"noteref", "pagebreak"}, {"doc-noteref", "doc-pagebreak"});
}

std::optional<ParagraphAlignment> AlignmentNamed(std::string_view name) {
  if (name == "center") return ParagraphAlignment::Center;
  if (name == "right") return ParagraphAlignment::Right;
  if (name == "justify") return ParagraphAlignment::Justify;
  if (name == "left") return ParagraphAlignment::Left;
  return std::nullopt;
}

bool IsCollapsibleBlank(char32_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Characters that show nothing and that the reading would only stumble over:
// controls, the soft hyphen, zero-width spaces and joiners, byte-order marks,
// and the noncharacters that the view takes for the edges of a frame.
bool IsInvisible(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || (c >= 0x200B && c <= 0x200D) ||
         c == 0x2060 || c == 0xFEFF || c == 0xFDD0 || c == 0xFDD1;
}

int NumberAttribute(const xmlNode* element, const char* name, int fallback) {
  const auto text = xml::Attribute(element, name);
  int value = 0;
  if (!text) return fallback;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  return error == std::errc() && value > -1'000'000 && value < 1'000'000 ? value : fallback;
}

std::string AnchorKey(std::string_view entry, std::string_view fragment) {
  std::string key(entry);
  key.push_back('#');
  key.append(fragment);
  return key;
}

// What the chapters build up between one chapter and the next.
struct ChaptersState {
  explicit ChaptersState(std::size_t textLimit) : builder(textLimit) {}

  RichDocumentBuilder builder;
  std::unordered_map<std::string, std::size_t> anchors;  // "entry" and "entry#id"
  std::vector<TocEntry> headings;
  std::vector<PronunciationSpan> pronunciations;
  std::vector<LexiconLink> lexicons;
  std::string title;
};

// What an element sets for everything inside it.
struct Frame {
  const xmlNode* element = nullptr;  // nullptr for the chapter's base
  Kind kind = Kind::kInline;
  CharacterFormat format;
  ParagraphStyle style;  // for paragraphs that start inside
  bool preformatted = false;
  std::string alphabet;
  // A list's numbering.
  bool ordered = false;
  int nextNumber = 1;
  // A pronunciation span that the element gives.
  std::optional<std::string> phonemes;
  std::size_t phonemesStart = 0;
  bool outermostHeading = false;
};

// One walk over one content document, writing into the chapters' state.
class ChapterWalk {
 public:
  ChapterWalk(ChaptersState& state, std::string_view name) : state_(state), name_(name) {}

  void Read(xmlNode* root) {
    frames_.emplace_back();
    // The alphabet may be declared once for the whole document.
    frames_.back().alphabet =
        xml::NamespacedAttribute(root, xml::kSsmlNamespace, "ssml:alphabet").value_or("");
    if (xmlNode* head = xml::FirstChild(root, "head")) ReadHead(head);
    FinishParagraph();
    state_.anchors.try_emplace(std::string(name_), state_.builder.TextLength());
    xmlNode* body = xml::FirstChild(root, "body");
    Visit(body ? body : root);
    // Notes found on the way, then notes inside those, in the order found.
    while (!notes_.empty() && !state_.builder.Full()) {
      xmlNode* note = notes_.front();
      notes_.pop_front();
      FinishParagraph();  // a note within a sentence still stands on its own
      noteRoot_ = note;
      frames_.resize(1);
      pendingBullet_ = false;
      pendingNumber_.clear();
      Visit(note);
    }
    FinishParagraph();
  }

 private:
  void ReadHead(xmlNode* head) {
    xml::ForEachDescendant(head, [&](xmlNode* node) {
      if (xml::IsElement(node, "title") && state_.title.empty()) {
        state_.title = xml::CollapsedText(node);
      } else if (xml::IsElement(node, "link")) {
        const auto rel = xml::Attribute(node, "rel");
        const auto type = xml::Attribute(node, "type");
        const auto href = xml::Attribute(node, "href");
        if (rel && xml::HasToken(*rel, "pronunciation") && href &&
            (!type || *type == "application/pls+xml")) {
          state_.lexicons.push_back(
              {ResolveBookLink(name_, *href), xml::Attribute(node, "hreflang").value_or("")});
        }
      }
      return node->type == XML_ELEMENT_NODE;
    });
  }

  // Walks the element and all inside it in document order, without recursion.
  void Visit(xmlNode* start) {
    xmlNode* node = start;
    while (node) {
      if (state_.builder.Full()) return;
      if (Enter(node) && node->children) {
        node = node->children;
        continue;
      }
      for (;;) {
        Leave(node);
        if (node == start) return;
        if (node->next) {
          node = node->next;
          break;
        }
        node = node->parent;
      }
    }
  }

  // Returns true when the node's children are to be read.
  bool Enter(xmlNode* node) {
    switch (node->type) {
      case XML_TEXT_NODE:
      case XML_CDATA_SECTION_NODE:
        Text(reinterpret_cast<const char*>(node->content));
        return false;
      case XML_ENTITY_REF_NODE: {
        // Undeclared in a document whose DTD is never loaded: the XHTML
        // entities are HTML's. Those the document declares are text already,
        // unless they expanded too far to be (xml::ParseXml).
        const htmlEntityDesc* entity = htmlEntityLookup(node->name);
        if (entity) Character(entity->value);
        return false;
      }
      case XML_ELEMENT_NODE:
        return EnterElement(node);
      default:
        return false;  // comments, processing instructions
    }
  }

  bool EnterElement(xmlNode* element) {
    xml::NameBuffer buffer;
    const std::string_view name = xml::LocalName(element, buffer);
    const ElementKind kind = KindOf(name);
    if (kind.kind == Kind::kSkipped) return false;
    const ElementAttributes attributes = ReadAttributes(element, name == "a");
    if (attributes.hidden || IsInterruption(attributes)) return false;
    if (element != noteRoot_ && IsNote(kind.kind, attributes)) {
      notes_.push_back(element);
      return false;
    }
    switch (kind.kind) {
      case Kind::kLineBreak:
        LineBreak();
        return false;
      case Kind::kRule:
        FinishParagraph();
        return false;
      case Kind::kImage:
        if (const auto alt = xml::Attribute(element, "alt")) Text(*alt);
        return false;
      case Kind::kMath:
        if (const auto alt = xml::Attribute(element, "alttext")) {
          Text(*alt);
          return false;
        }
        break;
      default:
        break;
    }
    if (StartsBlock(kind.kind)) FinishParagraph();
    if (attributes.id) state_.anchors.try_emplace(AnchorKey(name_, *attributes.id), NextPosition());
    if (frames_.size() >= kMaxStyleDepth) return true;

    Frame frame = frames_.back();
    frame.element = element;
    frame.kind = kind.kind;
    frame.phonemes.reset();
    frame.outermostHeading = false;
    ApplyKind(frame, kind, element, name);
    if (attributes.align && StartsBlock(kind.kind)) {
      if (const auto alignment = AlignmentNamed(*attributes.align)) {
        frame.style.alignment = *alignment;
      }
    }
    if (attributes.alphabet) frame.alphabet = *attributes.alphabet;
    if (attributes.phonemes) {
      frame.phonemes = *attributes.phonemes;
      frame.phonemesStart = NextPosition();
    }
    frames_.push_back(std::move(frame));
    return true;
  }

  void ApplyKind(Frame& frame, const ElementKind& kind, const xmlNode* element,
                 std::string_view name) {
    switch (kind.kind) {
      case Kind::kCentered:
        frame.style.alignment = ParagraphAlignment::Center;
        break;
      case Kind::kHeading:
        frame.style.headingLevel = kind.level;
        frame.format.bold = true;
        frame.format.fontSizeHalfPoints = kHeadingSizes[static_cast<std::size_t>(kind.level - 1)];
        if (headingDepth_++ == 0) {
          frame.outermostHeading = true;
          headingStart_ = state_.builder.TextLength();
          headingText_.clear();
        }
        break;
      case Kind::kList:
        ++frame.style.indentLevel;
        frame.ordered = name == "ol";
        frame.nextNumber = NumberAttribute(element, "start", 1);
        break;
      case Kind::kListItem: {
        Frame& list = frames_.back();
        if (list.kind == Kind::kList && list.ordered) {
          const int number = NumberAttribute(element, "value", list.nextNumber);
          list.nextNumber = number + 1;
          pendingNumber_ = std::to_string(number) + ". ";
          pendingBullet_ = false;
        } else {
          pendingBullet_ = true;
          pendingNumber_.clear();
        }
        break;
      }
      case Kind::kIndented:
        ++frame.style.indentLevel;
        break;
      case Kind::kPreformatted:
        frame.preformatted = true;
        frame.format.monospace = true;
        skipNewline_ = true;  // the line break right after <pre> is not text
        break;
      case Kind::kBold:
        frame.format.bold = true;
        break;
      case Kind::kItalic:
        frame.format.italic = true;
        break;
      case Kind::kUnderline:
        frame.format.underline = true;
        break;
      case Kind::kMonospace:
        frame.format.monospace = true;
        break;
      default:
        break;
    }
  }

  void Leave(xmlNode* node) {
    if (frames_.size() < 2 || frames_.back().element != node) return;
    Frame frame = std::move(frames_.back());
    frames_.pop_back();
    if (frame.phonemes && state_.builder.TextLength() > frame.phonemesStart) {
      state_.pronunciations.push_back(
          {frame.phonemesStart, state_.builder.TextLength(), *frame.phonemes, frame.alphabet});
    }
    if (StartsBlock(frame.kind)) FinishParagraph();
    if (frame.kind == Kind::kHeading) {
      --headingDepth_;
      if (frame.outermostHeading && !headingText_.empty()) {
        state_.headings.push_back({headingText_, frame.style.headingLevel, headingStart_});
      }
    }
    if (frame.kind == Kind::kListItem) {
      pendingBullet_ = false;
      pendingNumber_.clear();
    }
  }

  const Frame& Current() const { return frames_.back(); }

  // Where the next character will stand: after the blank that waits before it.
  std::size_t NextPosition() const {
    return state_.builder.TextLength() + (pendingSpace_ && state_.builder.HasOpenText() ? 1 : 0);
  }

  void Text(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
      // Most of a book is words of printable ASCII: they go in whole.
      std::size_t end = pos;
      while (end < utf8.size() && utf8[end] > ' ' && utf8[end] < 0x7F) ++end;
      if (end > pos) {
        Word(utf8.substr(pos, end - pos));
        pos = end;
        continue;
      }
      if (static_cast<unsigned char>(utf8[pos]) < 0x80) {
        Character(static_cast<unsigned char>(utf8[pos++]));
        continue;
      }
      const auto c = DecodeUtf8(utf8, pos);
      if (c) {
        Character(*c);
      } else {
        ++pos;  // libxml2 hands over UTF-8; a stray byte is skipped
      }
    }
  }

  // Printable ASCII without blanks: what Visible does for each character.
  void Word(std::string_view word) {
    skipNewline_ = false;
    if (!state_.builder.HasOpenParagraph()) StartParagraph();
    if (pendingSpace_ && state_.builder.HasOpenText()) Append(' ', spaceFormat_);
    pendingSpace_ = false;
    state_.builder.AppendAscii(word, Current().format);
    if (headingDepth_ > 0) headingText_.append(word);
  }

  void Character(char32_t c) {
    // Code page 1252 read as Latin-1 puts its punctuation at the C1
    // controls, which no text uses; read them as browsers do.
    if (c >= 0x80 && c <= 0x9F) c = Cp1252ToCodePoint(static_cast<unsigned char>(c));
    const bool newline = skipNewline_ && c == '\n';
    skipNewline_ = false;
    if (newline) return;
    if (Current().preformatted) {
      if (c == '\n') return LineBreak();
      if (c == '\r') return;
      if (c == ' ' || c == '\t') return Visible(c);
    } else if (IsCollapsibleBlank(c)) {
      // The one blank that stands for a run of them is formatted as its first.
      if (!pendingSpace_) spaceFormat_ = Current().format;
      pendingSpace_ = true;
      return;
    }
    if (c == 0x2028) return LineBreak();
    if (c == 0x2029) return FinishParagraph();
    if (IsInvisible(c)) return;
    Visible(c);
  }

  void Visible(char32_t c) {
    if (!state_.builder.HasOpenParagraph()) StartParagraph();
    if (pendingSpace_ && state_.builder.HasOpenText()) Append(' ', spaceFormat_);
    pendingSpace_ = false;
    Append(c, Current().format);
  }

  void Append(char32_t c, const CharacterFormat& format) {
    state_.builder.AppendCharacter(c, format);
    if (headingDepth_ > 0) AppendUtf8(headingText_, c);
  }

  void StartParagraph() {
    paragraphStyle_ = Current().style;
    paragraphStyle_.bulleted = pendingBullet_;
    pendingBullet_ = false;
    const std::string number = std::move(pendingNumber_);
    pendingNumber_.clear();
    for (const char digit : number) Append(static_cast<unsigned char>(digit), Current().format);
  }

  void LineBreak() {
    pendingSpace_ = false;
    if (!state_.builder.HasOpenParagraph()) StartParagraph();
    state_.builder.BreakLine();
    if (headingDepth_ > 0 && !headingText_.empty()) headingText_.push_back(' ');
  }

  void FinishParagraph() {
    pendingSpace_ = false;
    if (state_.builder.HasOpenParagraph()) state_.builder.EndOpenParagraph(paragraphStyle_);
    paragraphStyle_ = {};
  }

  ChaptersState& state_;
  std::string_view name_;
  std::vector<Frame> frames_;
  std::deque<xmlNode*> notes_;
  const xmlNode* noteRoot_ = nullptr;
  ParagraphStyle paragraphStyle_;
  bool pendingSpace_ = false;
  CharacterFormat spaceFormat_;
  bool pendingBullet_ = false;
  std::string pendingNumber_;
  bool skipNewline_ = false;
  int headingDepth_ = 0;
  std::size_t headingStart_ = 0;
  std::string headingText_;
};

}  // namespace

struct HtmlChapters::State : ChaptersState {
  using ChaptersState::ChaptersState;
};

HtmlChapters::HtmlChapters(std::size_t textLimit) : state_(std::make_unique<State>(textLimit)) {}

HtmlChapters::~HtmlChapters() = default;

void HtmlChapters::AddChapter(std::string_view name, std::string_view bytes) {
  const xml::Document document = xml::ParseMarkup(bytes);
  xmlNode* root = xml::RootElement(document);
  if (!root) {
    state_->anchors.try_emplace(std::string(name), state_->builder.TextLength());
    return;
  }
  ChapterWalk(*state_, name).Read(root);
}

bool HtmlChapters::Full() const {
  return state_->builder.Full();
}

std::optional<std::size_t> HtmlChapters::PositionOf(std::string_view entry,
                                                    std::string_view fragment) const {
  if (!fragment.empty()) {
    const auto found = state_->anchors.find(AnchorKey(entry, fragment));
    if (found != state_->anchors.end()) return found->second;
    // Past the text limit the element may never have been read.
    if (Full()) return std::nullopt;
  }
  const auto chapter = state_->anchors.find(std::string(entry));
  if (chapter == state_->anchors.end()) return std::nullopt;
  return chapter->second;
}

const std::vector<TocEntry>& HtmlChapters::Headings() const {
  return state_->headings;
}

const std::vector<PronunciationSpan>& HtmlChapters::Pronunciations() const {
  return state_->pronunciations;
}

const std::vector<LexiconLink>& HtmlChapters::LexiconLinks() const {
  return state_->lexicons;
}

const std::string& HtmlChapters::Title() const {
  return state_->title;
}

RichDocument HtmlChapters::Finish() {
  return state_->builder.Finish(ParagraphStyle{});
}

}  // namespace tarnwell

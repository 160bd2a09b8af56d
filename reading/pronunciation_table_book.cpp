// The book's own rows: respellings, emphasis and names tuned to the text of
// "The Voyage of Jasper Tarnwell". Each row names the slot of the listed table
// where it runs (the listed row number at which the slot begins); rows of one
// slot run in the order given here.
//
// A row is here only where the voice says a word of this book wrongly, pauses
// where the speaker would not, or where a word printed in capitals slips past
// the listed emphasis rows. A trailing apostrophe makes the voice pause after
// the word, so the dialect rows drop it ("an' then" is one breath, not two).

#include "reading/pronunciation_table.h"
#include "reading/pronunciation_table_builders.h"

namespace tarnwell {
namespace {

using namespace table_builders;

// clang-format off
constexpr BookRow kBookRows[] = {
    // IV, Obie at the dogs: "Wh-wh-whoa--". The voice spelled the letters. The double
    // dash is still here at this point, so the stammer keeps its pause after it.
    Book(3, "Wh-wh-whoa--", "Wuh wuh whoa--"),

    // "a-comin'" (I), "a-holt" (XVII), "Lawd a-mercy" (XXIX), "A-steerin'" (XL): the
    // voice said the letter A.
    Book(52, AnyOf({" a-", ">A-", "\"A-"}, P(" a-", " a "), P(">A-", ">A "), P("\"A-", "\"A "))),
    // XX, "LOOK at him!" opens a sentence, where the listed " LOOK " cannot see it.
    Book(52, "LOOK at him!", "<emph>look</emph> at him!"),
    // XXXIX, the Captain's order "GO!"
    Book(52, "GO!", "<emph>go</emph>!"),
    // XXXIX, "ALL hands!" at the start of a sentence.
    Book(52, "ALL hands!", "<emph>all</emph> hands!"),

    // A ship's bow, not a bow to the ladies: "scarcely see the bow" (V), "from bow to
    // stern" (XIV), "under that bow, boy" (XXXVIII).
    Book(57, AnyOf({"the bow", "from bow ", "that bow,"}, P("the bow", "the bough"),
                   P("from bow ", "from bough "), P("that bow,", "that bough,"))),
    // XIV, "the lead-line, a long rope with a lump of lead", XXXVII "a sounding-lead":
    // the metal, not the verb.
    Book(57, AnyOf({"lump of lead", "lead-line", "sounding-lead"},
                   P("lump of lead", "lump of led"), P("lead-line", "led line"),
                   P("sounding-lead", "sounding led"))),
    // XXXIV, "the beach road that wound round the harbour": the road winds.
    Book(57, "wound round", "wownd round"),
    // "a-comin' down" (I, V, XV, XXX, XL) was "a-cahmin'"; runs after the "a-" row.
    Book(57, "comin'", "cum in"),

    // V "fool enough to tarry near the bend", XXIX "we cannot tarry a week": the verb,
    // which the listed " tarry " row would turn into the tar-covered adjective.
    Book(64, AnyOf({"cannot tarry ", "to tarry near"}, P("cannot tarry ", "cannot tarri "),
                   P("to tarry near", "to tarri near"))),
    // XXX "Hidin' in a curtain", XV "Swingin' low", XXXIII "'bout givin' up my pipe": the
    // voice said "hiddin'", "swing-gin'" and "jivvin'".
    Book(64, AnyOf({"Hidin' ", "Swingin' ", "givin' "}, P("Hidin' ", "Hide in "),
                   P("Swingin' ", "Swing in "), P("givin' ", "give in "))),
    // XLII, Big Hannah: "a-ridin' in style" was "riddin'".
    Book(64, "ridin' ", "ride in "),

    // XXXII, "You always need SOMETHING, Jasper Tarnwell."
    Book(68, "need SOMETHING,", "need <emph>something</emph>,"),

    // IV, "they're ch-ch-chained up", "Ch-ch-chained, ain't they?": the voice spelled
    // "C H". Runs after "watch-dogs", which also holds "ch-".
    Book(72, Guarded("ch-", P("Ch-", "Chuh "), P("ch-", "chuh "))),
    // XXXVII, "I've got to KNOW."
    Book(72, " KNOW.", " <emph>know</emph>."),
    // XXXVII, "Not EVER."
    Book(72, " EVER.", " <emph>ever</emph>."),

    // XII and XXVI "I b'lieve", XXIX "I never b'lieved": "bee-leave".
    Book(79, "b'lieve", "bleeve"),

    // I, "a knot tied by Obadiah Crane": "oh-BAY-diah".
    Book(85, "Obadiah", "Ohba dyer"),

    // Title page, "by Amos Pellinger": "pelling-ger".
    Book(89, "Pellinger", "Pellin jer"),

    // II, "the Rev. Mr. Josiah Pruitt": one syllable, "proot".
    Book(93, "Pruitt", "Proo it"),

    // XL, "Haul NOW!"
    Book(95, " NOW!", " <emph>now</emph>!"),

    // XVII "Mebbe that's yer man", XXXIII "Forty fathom, mebbe": the voice said "meb".
    Book(104, AnyOf({"Mebbe", "mebbe"}, P("Mebbe", "Mebby"), P("mebbe", "mebby"))),
    // VIII, the pilot "Mr. Tolliver": "toe-liver".
    Book(104, "Tolliver", "Tol liver"),

    // XV, "a-cheatin' 'em", "the whole pack of 'em": "em", after a pause.
    Book(109, " 'em", " um"),
    // XV "this 'un", XVIII "a good 'un", XXXIII "young 'un?"
    Book(109, " 'un", " un"),
    // XXVIII, "one or t'other": "tee other".
    Book(109, "t'other", "tuther"),

    // XV "partic'lar 'bout who", XVIII "'fore ye could say scat": without the pause.
    Book(115, AnyOf({" 'bout", " 'fore"}, P(" 'bout", " bout"), P(" 'fore", " fore"))),

    // XLI, "It's yours NOW."
    Book(117, " NOW.", " <emph>now</emph>."),

    // XXXV, "the lonesomest place I ever did see": "lone so mist".
    Book(120, "the lonesomest", "the lone sum ist"),
    // XLII, "at about suppertime": "suh-PER-time".
    Book(120, "about suppertime", "about supper time"),

    // XII, Obie's "'tain't natural".
    Book(124, "'tain't", "taint"),

    // This row and the ones at 214 and 485 stand where the table tests a guard with
    // nothing left to replace; they emphasise the word in the form of the rows around.
    Book(128, "HIM!", "<emph>HIM</emph>!"),

    // XVII "a little ol' lantern", "a tetchy ol' critter": "ole", as Obie says it.
    Book(131, " ol' ", " ole "),

    // XV, "name o' Lute Harrow", "a deck o' cards": the short "a", not "oh".
    Book(141, " o' ", " a "),
    // IV, "He got another'n last month": "AN-other".
    Book(141, "another'n", "a nother un"),

    // XXVI, "when he warn't much older'n you": "war-unt".
    Book(149, "warn't", "warnt"),

    // The article in the three names printed in capitals: the steamboat (VI), the
    // Count's handbill (XIX) and the hotel at Port Lantern (XXX). A name is read as a
    // name, not shouted word by word; these run directly before the article row.
    Book(153, "THE MARIGOLD", "the Marigold"),
    Book(153, "THE WONDROUS COMPASS OF COUNT VASCO", "the Wondrous Compass of Count Vasco"),
    Book(153, "THE PELICAN HOTEL", "the Pelican Hotel"),

    // VI, "ye'll catch flies": "yee-ul".
    Book(159, "ye'll", "yeel"),

    // XV, "Ther' was a gamblin' man".
    Book(176, "Ther' ", "Ther "),

    // XXXIII, "go to meetin' ever' Sunday".
    Book(189, "ever' ", "ever "),

    // Every other dropped g ("an' then", "a-tellin' ye", "Mornin',") loses its
    // apostrophe and with it the pause; the "-in'" rows above have run by now.
    Book(192, "n' ", "n "),
    Book(192, AnyOf({"n'.", "n',", "n'!"}, P("n'.", "n."), P("n',", "n,"), P("n'!", "n!"))),

    // V, Obie's "'cause it's big" and "'Cause them that did".
    Book(199, AnyOf({"'cause", "'Cause"}, P("'cause", "cause"), P("'Cause", "Cause"))),

    // IV, V, XIV, XV, "the gunwale" is the sailor's "gunnel".
    Book(202, Guarded("the gunwale", P("gunwale", "gunnle"))),
    // XVIII, "a boy with inky hands" was "ink-EYE".
    Book(202, "with inky hands", "with ink ee hands"),
    // XII, "I b'lieve there's hoodoo in it": "hood-oo".
    Book(202, "there's hoodoo", "there's hoo doo"),

    Book(214, " MATTER ", " <emph>MATTER</emph> "),

    // VII, "Dr. Silas Lee": "SEE-las".
    Book(223, "Silas", "Sigh lus"),

    // XXIII, the schoolmaster's "from Charlemagne down": "charl-uh-MAG-nee".
    Book(233, "Charlemagne", "Sharla main"),

    // VI and VIII, "ran off at Hollis Point": "Holliz".
    Book(285, "Hollis", "Hollus"),

    // XXXIII, "Captain Loomis": "Loomiz".
    Book(347, "Loomis", "Loomus"),

    // XVIII, the velvet gent who "bows like a dancing master": "bose".
    Book(370, "and bows like", "and boughs like"),
    // XXVII, the old ferryman's "You blessed, brave young fool!": the adjective, "bless-id".
    Book(370, "You blessed, ", "You blessid, "),

    // XV and XVI, "Lute Harrow": before the listed "arrow" row turns it into "hair oh".
    Book(383, "Harrow", "Harroe"),

    // XL, "from that cursed beach": the adjective, "curse-id".
    Book(388, "that cursed beach", "that cursid beach"),

    // "tall and narrow" (II and on), XX "startled sparrows": kept out of reach of the
    // same "arrow" row.
    Book(466, AnyOf({" narrow", "sparrows"}, P(" narrow", " narroe"),
                    P("sparrows", "sperrows"))),

    Book(485, " IS,", " <emph>is,</emph>"),

    // XXIII, "as greedy as Henry VIII.", spoken as the listed " III." row speaks a king.
    Book(511, " VIII.", " the Eighth "),
};
// clang-format on

}  // namespace

std::span<const BookRow> BookRows() {
  return kBookRows;
}

}  // namespace tarnwell

// What a row "respells": every pair whose replacement, with its markup left out,
// spells a word with other letters, or splits, joins or re-divides words
// (compounds, a dropped apostrophe). Rows that put numbers or headings into
// words (chapter headings, " III.", " VIII.") are not respellings; neither
// are rows that only emphasise, pause or give a part of speech.
//
// A verdict is kCorrected exactly when `today` and `intended` differ once
// blanks are left out, stress marks included: "owe ing" has the phonemes of
// "owing" but stresses its second syllable as a word of its own.
//
// Intended sounds that are not eSpeak NG's reading of the replaced words:
//   "tear E" and the book's "tarri": the verb tarry, "TA-ree", as eSpeak NG
//     already says "tarry"; "tear E" comes out "teary".
//   "on ear uh gate id": un-irrigated; eSpeak NG says "unirrigated" with a "you".
//   "basz": the fish, "bass" as in "glass".
//   "livestock", "unperceived": the joined word the row makes.
//   the ship's "bough", "led" for the metal, "wownd" for a winding road,
//     "boughs" for bending: the sound those spellings have.
//   dialect ("cum in", "Hide in", "a nother un", "um", "ole", "warnt", ...):
//     the spoken form in one breath, "-in" unstressed.
//   the stammers "Wuh wuh whoa", "chuh chuh chained": as spelled.
//   "Ohba dyer", "Pellin jer", "Proo it", "Tol liver", "Sigh lus",
//     "Sharla main", "Hollus", "Loomus", "Harroe": the names as the rows'
//     comments say them, stressed as one word.

#include "testing/speech/respelling_audit.h"

#include "reading/voice_wrap.h"

namespace tarnwell::test {
namespace {

constexpr AuditPlace kPlain = AuditPlace::kPlain;
constexpr AuditPlace kEmphasised = AuditPlace::kEmphasised;
constexpr AuditVerdict kNeedsNoHelp = AuditVerdict::kNeedsNoHelp;
constexpr AuditVerdict kCorrected = AuditVerdict::kCorrected;

// One line per pair: name, pattern, replacement, spoken, place, today,
// intended, verdict; then the row's place in the listing, or its book slot.
// A pair whose respelling the novel also has in a longer word ("men its",
// "Tol liver's") has a second line for it.
// clang-format off
constexpr AuditedRespelling kAudit[] = {
    // The listed rows.
    {"SuchLike", "such-like", "such like", "such like", kPlain, "s'VtS l'aIk", "s'VtSl'aIk", kNeedsNoHelp},  // 5
    {"Conveyed", "conveyed", "cun vaid", "cun vaid", kPlain, "k'Vn v'eId", "k@nv'eId", kCorrected},  // 8
    {"SimpleHearted", "simple-hearted", "simple heart id", "simple heart id", kPlain, "s'Imp@L h'A@t aId'i:", "s'Imp@Lh'A@t#I#d", kCorrected},  // 56
    {"Adamantine", "adamantine", "adam and teen", "adam and teen", kPlain, "'ad@m and t'i:n", "'ada#m,aanti:n", kCorrected},  // 63
    {"Personating", "personating", "person ate ing", "person ate ing", kPlain, "p'3:s@n 'eIt 'IN", "p'3:s@n,eIt#IN", kCorrected},  // 67
    {"StomachAche", "stomach-ache", "stum ick ache", "stum ick ache", kPlain, "st'Vm 'aIk 'eIk", "st'Vm@k'eIk", kCorrected},  // 69
    {"WatchGuard", "watch-guard", "watch guard", "watch guard", kPlain, "w'0tS g'A@d", "w'0tSg'A@d", kNeedsNoHelp},  // 70
    {"WatchDogs", "watch-dogs", "watch dogs", "watch dogs", kPlain, "w'0tS d'0gz", "w'0tSd'0gz", kNeedsNoHelp},  // 71
    {"Suited", " suited", " suit id ", "suit id", kPlain, "s'u:t aId'i:", "s'u:t#I#d", kCorrected},  // 82
    {"Tarry", " tarry ", " tear E ", "tear E", kPlain, "t'i@3r 'i:", "t'ari", kCorrected},  // 84
    {"Unirrigated", "unirrigated", "on ear uh gate id", "on ear uh gate id", kPlain, ",O2n 'i@3r 'V g'eIt aId'i:", "Vn'IrI#g,eIt#I#d", kCorrected},  // 87
    {"Uncushioned", "uncushioned", "on cushioned", "on cushioned", kPlain, ",O2n k'US@nd", "VNk'US@nd", kCorrected},  // 88
    {"Owing", " owing ", " owe ing ", "owe ing", kPlain, "'oU 'IN", "'oUIN", kCorrected},  // 91
    {"GoodHearted", "good-hearted", "good heart id", "good heart id", kPlain, "g'Ud h'A@t aId'i:", "g'Udh'A@t#I#d", kCorrected},  // 94
    {"Supplication", "supplication", "sup luh kay shen", "sup luh kay shen", kPlain, "s'Vp l'V k'eI S'En", "s,VplI2k'eIS@n", kCorrected},  // 98
    {"Obeyed", " obeyed", " o bayed", "o bayed", kPlain, "'oU b'eId", "oUb'eId", kCorrected},  // 99
    {"EyedAlone", " eyed ", " I'd ", "I'd", kPlain, "'aId", "'aId", kNeedsNoHelp},  // 100
    {"Tooth", "tooth", "toooth", "toooth", kPlain, "t'u:0T", "t2'u:T", kCorrected},  // 103
    {"Ville", "ville", "vill", "vill", kPlain, "v'Il", "v'Il", kNeedsNoHelp},  // 107
    {"Wealthier", "wealthier", "wealthy err", "wealthy err", kPlain, "w'ElTi; 'e@", "w'ElTi;3", kCorrected},  // 113
    {"Doublet", "doublet", "dub lit", "dub lit", kPlain, "d'Vb l'It", "d'Vbl@t", kCorrected},  // 118
    {"Waited", "waited", "wait id", "wait id", kPlain, "w'eIt aId'i:", "w'eIt#I#d", kCorrected},  // 122
    {"Minute", "minute", "men it", "men it", kPlain, "m'En It", "m'InIt", kCorrected},  // 123
    {"Minutes", "minute", "men it", "men its", kPlain, "m'En Its", "m'InIts", kCorrected},  // 123
    {"HonestCapitals", "HONEST", "<emph>on ist</emph> ", "on ist", kEmphasised, ",O2n 'Ist", "'0nIst", kCorrected},  // 127
    {"HonestCapitalised", "Honest", "<emph>on ist</emph> ", "on ist", kEmphasised, ",O2n 'Ist", "'0nIst", kCorrected},  // 127
    {"Yourself", " YOURSELF ", " <emph>your self</emph> ", "your self", kEmphasised, "jU@ s'Elf", "jo@s'Elf", kCorrected},  // 135
    {"StonyHearted", "stony- hearted", "stony heart id", "stony heart id", kPlain, "st'oUni h'A@t aId'i:", "st'oUnih'A@t#I#d", kCorrected},  // 145
    {"Eyed", "eyed", "ide", "ide", kPlain, "'aId", "'aId", kNeedsNoHelp},  // 148
    {"TheInSentence", " THE ", " <emph>thee</emph> ", "thee", kEmphasised, "D'i:", "D'i:", kNeedsNoHelp},  // 157
    {"GladHearted", "glad-hearted", "glad-heart id", "glad-heart id", kPlain, "gl'adh'A@t aId'i:", "gl'adh'A@t#I#d", kCorrected},  // 160
    {"Bass", "bass", "basz", "basz", kPlain, "b'asz", "b'as", kCorrected},  // 161
    {"BestHearted", "best-hearted", "best-heart id", "best-heart id", kPlain, "b'Esth'A@t aId'i:", "b'Esth'A@t#I#d", kCorrected},  // 162
    {"BrokenHearted", "broken-hearted", "broken heart id", "broken heart id", kPlain, "br'oUk@n h'A@t aId'i:", "br'oUk@nh'A@t#I#d", kCorrected},  // 163
    {"Inundation", "inundation", "in and day shen", "in and day shen", kPlain, "In and d'eI S'En", ",In@nd'eIS@n", kCorrected},  // 169
    {"HardHearted", "hard-hearted", "hard heart id", "hard heart id", kPlain, "h'A@d h'A@t aId'i:", "h'A@dh'A@t#I#d", kCorrected},  // 170
    {"Guiltiest", " guiltiest ", " guilty eszt ", "guilty eszt", kPlain, "g'Ilti; 'Eszt", "g'Ilti;I2st", kCorrected},  // 177
    {"Hastened", " hastened ", " hay sund ", "hay sund", kPlain, "h'eI s'Vnd", "h'eIs@nd", kCorrected},  // 178
    {"Honest", "honest", "on eszt", "on eszt", kPlain, ",O2n 'Eszt", "'0nIst", kCorrected},  // 179
    {"Unsatisfied", "unsatisfied", "on sat is fide", "on sat is fide", kPlain, ",O2n s'at Iz f'aId", "Vns'at#I2sf,aId", kCorrected},  // 181
    {"ChickenHearted", "chicken-hearted", "chicken heart id", "chicken heart id", kPlain, "tS'IkIn h'A@t aId'i:", "tS'IkInh'A@t#I#d", kCorrected},  // 182
    {"Hearted", "hearted", "heart id", "heart id", kPlain, "h'A@t aId'i:", "h'A@t#I#d", kCorrected},  // 183
    {"Worsted", "worsted", "worse stud", "worse stud", kPlain, "w'3:s st'Vd", "w'3:stI#d", kCorrected},  // 186
    {"Accompanying", "accompanying", "a company ing", "a company ing", kPlain, "a# k'Vmp@ni; 'IN", "a#k'Vmp@ni;IN", kCorrected},  // 187
    {"Conceited", "conceited", "conceit id", "conceit id", kPlain, "k@ns'i:t aId'i:", "k@ns'i:t#I#d", kCorrected},  // 188
    {"Unperceived", "un-perceived", "unperceived", "unperceived", kPlain, "Vnp3s'i:vd", "Vnp3s'i:vd", kNeedsNoHelp},  // 190
    {"WoundUp", "wound up", "wown dup", "wown dup", kPlain, "w'aUn d'u:p", "w,aUnd'Vp", kCorrected},  // 191
    {"Toiled", " toiled", " toy old", "toy old", kPlain, "t'OI 'oUld", "t'OIld", kCorrected},  // 196
    {"Wouldnt", " WOULDN'T ", " <emph>would unt</emph> ", "would unt", kEmphasised, "wUd 'Vnt", "w'Ud@-nt", kCorrected},  // 200
    {"Laudations", "laudations", "law day shens", "law day shens", kPlain, "l'O: d'eI S'Enz", "lO:d'eIS@nz", kCorrected},  // 226
    {"Tanyard", "tanyard", "tan yard", "tan yard", kPlain, "t'an j'A@d", "t'anjA@d", kCorrected},  // 245
    {"Wealthiest", " wealthiest ", " wealthy ist ", "wealthy ist", kPlain, "w'ElTi; 'Ist", "w'ElTi;I2st", kCorrected},  // 256
    {"Abolitionist", "Abolitionist", "abbo lishen ist", "abbo lishen ist", kPlain, "'ab@ l'IS@n 'Ist", ",ab@l'IS@n,Ist", kCorrected},  // 271
    {"LiveStock", "live stock", "livestock", "livestock", kPlain, "l'aIvst0k", "l'aIvst0k", kNeedsNoHelp},  // 284
    {"Fishline", "fishline", "fish line", "fish line", kPlain, "f'IS l'aIn", "f'ISlaIn", kCorrected},  // 289
    {"FiddleBow", "fiddle-bow", "fiddle bo", "fiddle bo", kPlain, "f'Id@L b'oU", "f'Id@Lb'oU", kNeedsNoHelp},  // 290
    {"Barefooted", "barefooted", "barefoot id", "barefoot id", kPlain, "b'e@fUt aId'i:", "b'e@fUt#I#d", kCorrected},  // 291
    {"IdCapitals", " I'D ", " <emph>ide</emph> ", "ide", kEmphasised, "'aId", "'aId", kNeedsNoHelp},  // 301
    {"ThatsCapitals", " THAT'S ", " <emph>thats</emph> ", "thats", kEmphasised, "D'ats", "D'ats", kNeedsNoHelp},  // 307
    {"Hawking", " hawking ", " hocking ", "hocking", kPlain, "h'0kIN", "h'O:kIN", kCorrected},  // 314
    {"Whoop", " whoop", " woop", "woop", kPlain, "w'u:p", "w'u:p", kNeedsNoHelp},  // 330
    {"FlatFooted", "flat-footed", "flat foot id", "flat foot id", kPlain, "fl'at f'Ut aId'i:", "fl'atf'Ut#I#d", kCorrected},  // 340
    {"Ups", " ups ", " upps ", "upps", kPlain, "'Vps", "'Vps", kNeedsNoHelp},  // 365
    {"Blackguarding", " blackguarding ", " black guarding ", "black guarding", kPlain, "bl'ak g'A@dIN", "bl'akgA@dIN", kCorrected},  // 395
    {"HeartsCapitals", " HEART'S ", " <emph>hearts</emph>", "hearts", kEmphasised, "h'A@ts", "h'A@ts", kNeedsNoHelp},  // 428
    {"Arrow", "arrow", "air oh", "air oh", kPlain, "'e@r 'oU", "'aroU", kCorrected},  // 475
    {"SawedCapitals", " SAWED ", "<emph>sod</emph> ", "sod", kEmphasised, "s'0d", "s'O:d", kCorrected},  // 581
    {"IllCapitals", " I'LL ", " <emph>aisle</emph> ", "aisle", kEmphasised, "'aI@l", "'aIl", kCorrected},  // 598
    // The book's own rows.
    {"Whoa", "Wh-wh-whoa--", "Wuh wuh whoa--", "Wuh wuh whoa", kPlain, "w'V w'V w'oU", "w'Vw'Vw'oU", kNeedsNoHelp},  // book, 3
    {"AHyphen", " a-", " a ", "a holt", kPlain, "a# h'oUlt", "a#h'oUlt", kNeedsNoHelp},  // book, 52
    {"AHyphenOpening", ">A-", ">A ", "A steerin", kPlain, "a# st'i@3rIn", "a#st'i@3rIn", kNeedsNoHelp},  // book, 52
    {"AHyphenQuoted", "\"A-", "\"A ", "A steerin", kPlain, "a# st'i@3rIn", "a#st'i@3rIn", kNeedsNoHelp},  // book, 52
    {"TheBow", "the bow", "the bough", "the bough", kPlain, "D@2 b'aU", "D@2b'aU", kNeedsNoHelp},  // book, 57
    {"FromBow", "from bow ", "from bough ", "from bough", kPlain, "frVm b'aU", "frVmb'aU", kNeedsNoHelp},  // book, 57
    {"ThatBow", "that bow,", "that bough,", "that bough", kPlain, "Dat b'aU", "Datb'aU", kNeedsNoHelp},  // book, 57
    {"LumpOfLead", "lump of lead", "lump of led", "lump of led", kPlain, "l'Vmp Vv l'Ed", "l'VmpVvl'Ed", kNeedsNoHelp},  // book, 57
    {"LeadLine", "lead-line", "led line", "led line", kPlain, "l'Ed l'aIn", "l'Edl'aIn", kNeedsNoHelp},  // book, 57
    {"SoundingLead", "sounding-lead", "sounding led", "sounding led", kPlain, "s'aUndIN l'Ed", "s'aUndINl'Ed", kNeedsNoHelp},  // book, 57
    {"WoundRound", "wound round", "wownd round", "wownd round", kPlain, "w'aUnd r'aUnd", "w'aUndr'aUnd", kNeedsNoHelp},  // book, 57
    {"Comin", "comin'", "cum in", "cum in", kPlain, "k'Vm 'In", "k'VmIn", kCorrected},  // book, 57
    {"CannotTarry", "cannot tarry ", "cannot tarri ", "cannot tarri", kPlain, "kan'0t t'ari", "kan'0tt'ari", kNeedsNoHelp},  // book, 64
    {"ToTarry", "to tarry near", "to tarri near", "to tarri near", kPlain, "t@ t'ari n'i@3", "t@t'arin'i@3", kNeedsNoHelp},  // book, 64
    {"Hidin", "Hidin' ", "Hide in ", "Hide in", kPlain, "h'aId 'In", "h'aIdIn", kCorrected},  // book, 64
    {"Swingin", "Swingin' ", "Swing in ", "Swing in", kPlain, "sw'IN 'In", "sw'INIn", kCorrected},  // book, 64
    {"Givin", "givin' ", "give in ", "give in", kPlain, "g'Iv 'In", "g'IvIn", kCorrected},  // book, 64
    {"Ridin", "ridin' ", "ride in ", "ride in", kPlain, "r'aId 'In", "r'aIdIn", kCorrected},  // book, 64
    {"ChStammerOpening", "Ch-", "Chuh ", "Chuh chuh chained", kPlain, "tS'V tS'V tS'eInd", "tS'VtS'VtS'eInd", kNeedsNoHelp},  // book, 72
    {"ChStammer", "ch-", "chuh ", "chuh chuh chained", kPlain, "tS'V tS'V tS'eInd", "tS'VtS'VtS'eInd", kNeedsNoHelp},  // book, 72
    {"Blieve", "b'lieve", "bleeve", "bleeve", kPlain, "bl'i:v", "bl'i:v", kNeedsNoHelp},  // book, 79
    {"Obadiah", "Obadiah", "Ohba dyer", "Ohba dyer", kPlain, "'oUb@ d'aI3", ",oUb@d'aI@", kCorrected},  // book, 85
    {"Pellinger", "Pellinger", "Pellin jer", "Pellin jer", kPlain, "p'ElI#n dZ'3:", "p'ElIndZ3", kCorrected},  // book, 89
    {"Pruitt", "Pruitt", "Proo it", "Proo it", kPlain, "pr'u: It", "pr'u:It", kNeedsNoHelp},  // book, 93
    {"MebbeOpening", "Mebbe", "Mebby", "Mebby", kPlain, "m'Ebi", "m'Ebi", kNeedsNoHelp},  // book, 104
    {"Mebbe", "mebbe", "mebby", "mebby", kPlain, "m'Ebi", "m'Ebi", kNeedsNoHelp},  // book, 104
    {"Tolliver", "Tolliver", "Tol liver", "Tol liver", kPlain, "t'0l l'Iv3", "t'0lIv3", kCorrected},  // book, 104
    {"TolliversPossessive", "Tolliver", "Tol liver", "Tol liver's", kPlain, "t'0l l'Iv3z", "t'0lIv3z", kCorrected},  // book, 104
    {"Em", " 'em", " um", "um", kPlain, "'Vm", "'Vm", kNeedsNoHelp},  // book, 109
    {"Un", " 'un", " un", "un", kPlain, "'Vn", "'Vn", kNeedsNoHelp},  // book, 109
    {"Tother", "t'other", "tuther", "tuther", kPlain, "t'VD3", "t'VD3", kNeedsNoHelp},  // book, 109
    {"Bout", " 'bout", " bout", "bout", kPlain, "b'aUt", "b'aUt", kNeedsNoHelp},  // book, 115
    {"Fore", " 'fore", " fore", "fore", kPlain, "f'O@", "f'O@", kNeedsNoHelp},  // book, 115
    {"Lonesomest", "the lonesomest", "the lone sum ist", "the lone sum ist", kPlain, "D@2 l'oUn s'Vm 'Ist", "D@2l'oUns@mIst", kCorrected},  // book, 120
    {"Suppertime", "about suppertime", "about supper time", "about supper time", kPlain, "a#b,aUt s'Vp3 t2'aIm", "a#b,aUts'Vp3t2'aIm", kNeedsNoHelp},  // book, 120
    {"Taint", "'tain't", "taint", "taint", kPlain, "t'eInt", "t'eInt", kNeedsNoHelp},  // book, 124
    {"Ol", " ol' ", " ole ", "ole", kPlain, "'oUl", "'oUl", kNeedsNoHelp},  // book, 131
    {"O", " o' ", " a ", "deck a cards", kPlain, "d'Ek a# k'A@dz", "d'Eka#k'A@dz", kNeedsNoHelp},  // book, 141
    {"Anothern", "another'n", "a nother un", "a nother un", kPlain, "a# n'VD3r- 'Vn", "a#n'VD3r@n", kCorrected},  // book, 141
    {"Warnt", "warn't", "warnt", "warnt", kPlain, "w'O@nt", "w'O@nt", kNeedsNoHelp},  // book, 149
    {"Yell", "ye'll", "yeel", "yeel", kPlain, "j'i:l", "j'i:l", kNeedsNoHelp},  // book, 159
    {"Ther", "Ther' ", "Ther ", "Ther", kPlain, "D'3", "D'3", kNeedsNoHelp},  // book, 176
    {"Ever", "ever' ", "ever ", "ever", kPlain, "'Ev3", "'Ev3", kNeedsNoHelp},  // book, 189
    {"DroppedG", "n' ", "n ", "an then", kPlain, "an D'En", "anD'En", kNeedsNoHelp},  // book, 192
    {"DroppedGStop", "n'.", "n.", "Mornin.", kPlain, "m'O@nIn", "m'O@nIn", kNeedsNoHelp},  // book, 192
    {"DroppedGComma", "n',", "n,", "Mornin,", kPlain, "m'O@nIn", "m'O@nIn", kNeedsNoHelp},  // book, 192
    {"DroppedGBang", "n'!", "n!", "Mornin!", kPlain, "m'O@nIn", "m'O@nIn", kNeedsNoHelp},  // book, 192
    {"Cause", "'cause", "cause", "cause", kPlain, "k'O:z", "k'O:z", kNeedsNoHelp},  // book, 199
    {"CauseOpening", "'Cause", "Cause", "Cause", kPlain, "k'O:z", "k'O:z", kNeedsNoHelp},  // book, 199
    {"Gunwale", "gunwale", "gunnle", "gunnle", kPlain, "g'Vn@L", "g'Vn@L", kNeedsNoHelp},  // book, 202
    {"Inky", "with inky hands", "with ink ee hands", "with ink ee hands", kPlain, "wID 'INk 'i: h'andz", "wID'INkih'andz", kCorrected},  // book, 202
    {"Hoodoo", "there's hoodoo", "there's hoo doo", "there's hoo doo", kPlain, "De@z h'u: d'u:", "De@zh'u:du:", kCorrected},  // book, 202
    {"Silas", "Silas", "Sigh lus", "Sigh lus", kPlain, "s'aI l'Vs", "s'aIl@s", kCorrected},  // book, 223
    {"Charlemagne", "Charlemagne", "Sharla main", "Sharla main", kPlain, "S'A@l@ m'eIn", "S'A@l@m,eIn", kCorrected},  // book, 233
    {"Hollis", "Hollis", "Hollus", "Hollus", kPlain, "h'0l@s", "h'0l@s", kNeedsNoHelp},  // book, 285
    {"Loomis", "Loomis", "Loomus", "Loomus", kPlain, "l'u:m@s", "l'u:m@s", kNeedsNoHelp},  // book, 347
    {"Bows", "and bows like", "and boughs like", "and boughs like", kPlain, "and b'aUz l'aIk", "andb'aUzl'aIk", kNeedsNoHelp},  // book, 370
    {"Blessed", "You blessed, ", "You blessid, ", "You blessid", kPlain, "ju: bl'EsId", "ju:bl'EsId", kNeedsNoHelp},  // book, 370
    {"Harrow", "Harrow", "Harroe", "Harroe", kPlain, "h'aroU", "h'aroU", kNeedsNoHelp},  // book, 383
    {"Cursed", "that cursed beach", "that cursid beach", "that cursid beach", kPlain, "Dat k'3:sId b'i:tS", "Datk'3:sIdb'i:tS", kNeedsNoHelp},  // book, 388
    {"Narrow", " narrow", " narroe", "narroe", kPlain, "n'aroU", "n'aroU", kNeedsNoHelp},  // book, 466
    {"Sparrows", "sparrows", "sperrows", "sperrows", kPlain, "sp'EroUz", "sp'aroUz", kCorrected},  // book, 466
};
// clang-format on

}  // namespace

std::span<const AuditedRespelling> RespellingAudit() {
  return kAudit;
}

std::string SpokenMarkup(const AuditedRespelling& line) {
  const std::string spoken(line.spoken);
  return WrapSentenceInVoice(line.place == AuditPlace::kEmphasised ? "<emph>" + spoken + "</emph>"
                                                                   : spoken);
}

std::string NormalisedPhonemes(std::string_view phonemes) {
  std::string normalised;
  for (std::size_t i = 0; i < phonemes.size(); ++i) {
    const char c = phonemes[i];
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    if (c == '_') {
      if (i + 1 < phonemes.size() && (phonemes[i + 1] == ':' || phonemes[i + 1] == '!')) ++i;
      continue;
    }
    normalised += c;
  }
  return normalised;
}

}  // namespace tarnwell::test

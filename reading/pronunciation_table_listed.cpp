// The listed rows of the pronunciation table, in the order in which they run,
// and the places of the book's own rows. The order is the table's meaning: a
// row sees the text as every row above it has left it.
//
// The number after each row is its stable number, which `tarnwell-pipeline
// --trace` prints: its place in the listing the table was written from. That
// listing also held rows tuned to one book; BookSlot(n, k) stands for its rows
// n to n+k-1, and is the place where this book's own rows run
// (pronunciation_table_book.cpp; a place may have none). A test checks every
// number against the slots.
//
// Guard and pattern are the same string unless the row says Guarded, AnyOf or
// ButNot. Every string is exact, blanks included; "\x85" is the ellipsis.

#include "reading/pronunciation_table.h"
#include "reading/pronunciation_table_builders.h"

namespace tarnwell {
namespace {

using namespace table_builders;

// clang-format off
constexpr ListedLine kListedLines[] = {
    // "and/or": the guard "/" holds in every sentence, as the closing voice tag holds one.
    Guarded("/", P("and/or", "and or")),  // 1
    // Pauses. The triple dash goes before the double dash, so "---" is one pause;
    // a stammer ending in a double dash is respelled before the dash can become a pause.
    Row("---", "<silence msec=\"500\"/>"),  // 2
    BookSlot(3, 1),
    ButNot("--", "cr--", P("--", "<silence msec=\"500\"/>")),  // 4
    Row("such-like", "such like"),  // 5
    Row(":", "<silence msec=\"500\"/>"),  // 6
    Row("\x85", "<silence msec=\"500\"/>"),  // 7
    // After the pauses no row sees a colon or an ellipsis, nor a double dash unless "cr--"
    // kept it.
    Row("conveyed", "cun vaid"),  // 8
    // Headings, longest numeral first: "CHAPTER X" is the front of "CHAPTER XIV", and the
    // replacement begins with "Chapter", which no heading guard matches.
    Heading("P R E F A C E", "preface", 0),  // 9
    Heading("CHAPTER XLII", "Chapter Forty Two", 42),  // 10
    Heading("CHAPTER XLI", "Chapter Forty One", 41),  // 11
    Heading("CHAPTER XL", "Chapter Forty", 40),  // 12
    Heading("CHAPTER XXXIX", "Chapter Thirty Nine", 39),  // 13
    Heading("CHAPTER XXXVIII", "Chapter Thirty Eight", 38),  // 14
    Heading("CHAPTER XXXVII", "Chapter Thirty Seven", 37),  // 15
    Heading("CHAPTER XXXVI", "Chapter Thirty Six", 36),  // 16
    Heading("CHAPTER XXXV", "Chapter Thirty Five", 35),  // 17
    Heading("CHAPTER XXXIV", "Chapter Thirty Four", 34),  // 18
    Heading("CHAPTER XXXIII", "Chapter Thirty Three", 33),  // 19
    Heading("CHAPTER XXXII", "Chapter Thirty Two", 32),  // 20
    Heading("CHAPTER XXXI", "Chapter Thirty One", 31),  // 21
    Heading("CHAPTER XXX", "Chapter Thirty", 30),  // 22
    Heading("CHAPTER XXIX", "Chapter Twenty Nine", 29),  // 23
    Heading("CHAPTER XXVIII", "Chapter Twenty Eight", 28),  // 24
    Heading("CHAPTER XXVII", "Chapter Twenty Seven", 27),  // 25
    Heading("CHAPTER XXVI", "Chapter Twenty Six", 26),  // 26
    Heading("CHAPTER XXV", "Chapter Twenty Five", 25),  // 27
    Heading("CHAPTER XXIV", "Chapter Twenty Four", 24),  // 28
    Heading("CHAPTER XXIII", "Chapter Twenty Three", 23),  // 29
    Heading("CHAPTER XXII", "Chapter Twenty Two", 22),  // 30
    Heading("CHAPTER XXI", "Chapter Twenty One", 21),  // 31
    Heading("CHAPTER XX", "Chapter Twenty", 20),  // 32
    Heading("CHAPTER XIX", "Chapter Nineteen", 19),  // 33
    Heading("CHAPTER XVIII", "Chapter Eighteen", 18),  // 34
    Heading("CHAPTER XVII", "Chapter Seventeen", 17),  // 35
    Heading("CHAPTER XVI", "Chapter Sixteen", 16),  // 36
    Heading("CHAPTER XV", "Chapter Fifteen", 15),  // 37
    Heading("CHAPTER XIV", "Chapter Fourteen", 14),  // 38
    Heading("CHAPTER XIII", "Chapter Thirteen", 13),  // 39
    Heading("CHAPTER XII", "Chapter Twelve", 12),  // 40
    Heading("CHAPTER XI", "Chapter Eleven", 11),  // 41
    Heading("CHAPTER X", "Chapter Ten", 10),  // 42
    Heading("CHAPTER IX", "Chapter Nine", 9),  // 43
    Heading("CHAPTER VIII", "Chapter Eight", 8),  // 44
    Heading("CHAPTER VII", "Chapter Seven", 7),  // 45
    Heading("CHAPTER VI", "Chapter Six", 6),  // 46
    Heading("CHAPTER V", "Chapter Five", 5),  // 47
    Heading("CHAPTER IV", "Chapter Four", 4),  // 48
    Heading("CHAPTER III", "Chapter Three", 3),  // 49
    Heading("CHAPTER II", "Chapter Two", 2),  // 50
    Heading("CHAPTER I", "Chapter One", 1),  // 51
    // Emphasis for words in capitals, part-of-speech hints, compounds and respellings, with
    // the book's rows at their places. A longer form always precedes the rows that rewrite
    // a part of it (" THEY'D " before "THEY", " HIMSELF" before " HIM"), and for one word the
    // variant between blanks precedes the one before punctuation, the catch-all with a
    // leading blank and the start-of-sentence variant.
    BookSlot(52, 4),
    Row("simple-hearted", "simple heart id"),  // 56
    BookSlot(57, 6),
    Row("adamantine", "adam and teen"),  // 63
    BookSlot(64, 3),
    Row("personating", "person ate ing"),  // 67
    BookSlot(68, 1),
    Row("stomach-ache", "stum ick ache"),  // 69
    Row("watch-guard", "watch guard"),  // 70
    Row("watch-dogs", "watch dogs"),  // 71
    BookSlot(72, 6),
    Row(" MEAN", " <emph>mean</emph>"),  // 78
    BookSlot(79, 1),
    Row(" ME ", " <emph>me</emph> "),  // 80
    Row(" ALL ", " <emph>all</emph> "),  // 81
    Row(" suited", " suit id "),  // 82
    Row("she was present", "she was <partofsp part=\"noun\">present</partofsp>"),  // 83
    Row(" tarry ", " tear E "),  // 84
    BookSlot(85, 2),
    Row("unirrigated", "on ear uh gate id"),  // 87
    Row("uncushioned", "on cushioned"),  // 88
    BookSlot(89, 1),
    Row(" IS ", " <emph>IS</emph> "),  // 90
    Row(" owing ", " owe ing "),  // 91
    Row(" DID ", " <emph>did</emph> "),  // 92
    BookSlot(93, 1),
    Row("good-hearted", "good heart id"),  // 94
    BookSlot(95, 2),
    Row(" TOO ", " <emph>TOO</emph> "),  // 97
    Row("supplication", "sup luh kay shen"),  // 98
    Row(" obeyed", " o bayed"),  // 99
    Row(" eyed ", " I'd "),  // 100
    Row(" DON'T ", " <emph>DON'T</emph>"),  // 101
    Row(" SEEMED ", " <emph>SEEMED</emph>"),  // 102
    Guarded(" tooth ", P("tooth", "toooth")),  // 103
    BookSlot(104, 2),
    Row(" HIM ", " <emph>HIM</emph> "),  // 106
    Row("ville", "vill"),  // 107
    Row(" ANY ", " <emph>ANY</emph>"),  // 108
    BookSlot(109, 4),
    Row("wealthier", "wealthy err"),  // 113
    Row("ANYbody", "<emph>ANY</emph>body"),  // 114
    BookSlot(115, 1),
    Row("its duplicate on", "its <partofsp part=\"noun\">duplicate</partofsp> on"),  // 116
    BookSlot(117, 1),
    Row("doublet", "dub lit"),  // 118
    Row(" WAS ", " <emph>WAS</emph> "),  // 119
    BookSlot(120, 2),
    Row("waited", "wait id"),  // 122
    Row("minute", "men it"),  // 123
    BookSlot(124, 3),
    AnyOf({"HONEST", "Honest"}, P("HONEST", "<emph>on ist</emph> "), P("Honest", "<emph>on ist</emph> ")),  // 127
    BookSlot(128, 1),
    Row(" THEY'D ", " <emph>they'd</emph> "),  // 129
    Row("THEY", "<emph>THEY</emph>"),  // 130
    BookSlot(131, 1),
    Row(" EVER ", " <emph>EVER</emph> "),  // 132
    Row("ALWAYS", "<emph>ALWAYS</emph>"),  // 133
    Row(" WHAT ", " <emph>WHAT</emph> "),  // 134
    Row(" YOURSELF ", " <emph>your self</emph> "),  // 135
    Row(" YOU'D ", " <emph>you'd</emph> "),  // 136
    Row(" YOU'RE ", " <emph>you're</emph> "),  // 137
    Row(" YOU", " <emph>you</emph>"),  // 138
    Row(" DO ", " <emph>DO</emph> "),  // 139
    Row(" STRAY ", " <emph>STRAY</emph> "),  // 140
    BookSlot(141, 3),
    Row("any use any", "any <partofsp part=\"noun\">use</partofsp> any"),  // 144
    Row("stony- hearted", "stony heart id"),  // 145
    Row(" MIGHTY ", " <emph>mighty</emph> "),  // 146
    Row(" MIGHT", " <emph>MIGHT</emph>"),  // 147
    Row("eyed", "ide"),  // 148
    BookSlot(149, 2),
    Row("ANYTHING", "<emph>ANYTHING</emph>"),  // 151
    Row(" SHE ", " <emph>she</emph> "),  // 152
    // The article: three book rows lower-case it in fixed contexts first, and it runs
    // before the start-of-sentence "HE ", which would catch the end of "THE ".
    BookSlot(153, 4),
    AnyOf({" THE ", "THE "}, P(" THE ", " <emph>thee</emph> "), P("THE ", "<emph>the</emph> ")),  // 157
    Row(" HE ", " <emph>HE</emph>"),  // 158
    BookSlot(159, 1),
    Row("glad-hearted", "glad-heart id"),  // 160
    Row("bass", "basz"),  // 161
    Row("best-hearted", "best-heart id"),  // 162
    Row("broken-hearted", "broken heart id"),  // 163
    BookSlot(164, 2),
    Row(" HE'D ", " <emph>HE'D</emph> "),  // 166
    Row("HIM.", "<emph>HIM</emph>."),  // 167
    Row(" BET ", " <emph>BET</emph> "),  // 168
    Row("inundation", "in and day shen"),  // 169
    Row("hard-hearted", "hard heart id"),  // 170
    Row(" THINKING ", " <emph>thinking</emph> "),  // 171
    Row("THINK", "<emph>THINK</emph>"),  // 172
    Row("DONE", "<emph>DONE</emph>"),  // 173
    Row(" ON,", " <emph>ON,</emph>"),  // 174
    Row(" THIS", " <emph>this</emph>"),  // 175
    BookSlot(176, 1),
    Row(" guiltiest ", " guilty eszt "),  // 177
    Row(" hastened ", " hay sund "),  // 178
    Row("honest", "on eszt"),  // 179
    Row(" TO ", " <emph>TO</emph> "),  // 180
    Row("unsatisfied", "on sat is fide"),  // 181
    Row("chicken-hearted", "chicken heart id"),  // 182
    Row("hearted", "heart id"),  // 183
    BookSlot(184, 1),
    Row(" COULD ", " <emph>COULD</emph> "),  // 185
    Row("worsted", "worse stud"),  // 186
    Row("accompanying", "a company ing"),  // 187
    Row("conceited", "conceit id"),  // 188
    BookSlot(189, 1),
    Row("un-perceived", "unperceived"),  // 190
    Row("wound up", "wown dup"),  // 191
    BookSlot(192, 4),
    Row(" toiled", " toy old"),  // 196
    BookSlot(197, 1),
    Row(" CAN'T ", " <emph>CAN'T</emph> "),  // 198
    BookSlot(199, 1),
    Row(" WOULDN'T ", " <emph>would unt</emph> "),  // 200
    Row(" WOULD", " <emph>WOULD</emph>"),  // 201
    BookSlot(202, 3),
    Row("REVENGE", "<emph>REVENGE</emph>"),  // 205
    BookSlot(206, 1),
    Row("who objects", "who <partofsp part=\"verb\">objects</partofsp>"),  // 207
    BookSlot(208, 3),
    Row(" WITH ", " <emph>WITH</emph> "),  // 211
    Row(" HER.", " <emph>HER.</emph>"),  // 212
    Row("stillness was perfect", "stillness was <partofsp part=\"noun\">perfect</partofsp>"),  // 213
    BookSlot(214, 4),
    Row("sort of conduct", "sort of <partofsp part=\"noun\">conduct</partofsp>"),  // 218
    Row("to estimate", "to <partofsp part=\"verb\">estimate</partofsp>"),  // 219
    BookSlot(220, 1),
    Row(" UNDER ", " <emph>UNDER</emph> "),  // 221
    Row(" HAVE ", " <emph>HAVE</emph> "),  // 222
    BookSlot(223, 1),
    Row(" SOMEBODY'S ", " <emph>somebody's</emph> "),  // 224
    Row("SOMEBODY", "<emph>SOMEBODY</emph>"),  // 225
    Row("laudations", "law day shens"),  // 226
    BookSlot(227, 2),
    Row(" LIKE", " <emph>LIKE</emph>"),  // 229
    BookSlot(230, 1),
    Row(" G.G.", " GG"),  // 231
    Row("book winds", "book <partofsp part=\"verb\">winds</partofsp>"),  // 232
    BookSlot(233, 4),
    Guarded(" SELL ", P("SELL", "<emph>SELL</emph>")),  // 237
    BookSlot(238, 7),
    Row("tanyard", "tan yard"),  // 245
    BookSlot(246, 1),
    Row("WASN'T", "<emph>WASN'T</emph>"),  // 247
    BookSlot(248, 6),
    Guarded(" TOLD ", P("TOLD", "<emph>TOLD</emph>")),  // 254
    BookSlot(255, 1),
    Row(" wealthiest ", " wealthy ist "),  // 256
    BookSlot(257, 1),
    Row(" VOTE ", " <emph>VOTE</emph> "),  // 258
    BookSlot(259, 1),
    Row(" SUCH ", " <emph>SUCH</emph> "),  // 260
    BookSlot(261, 2),
    Row(" SMELT ", " <emph>SMELT</emph> "),  // 263
    BookSlot(264, 1),
    Row(" THOUGHT ", " <emph>THOUGHT</emph> "),  // 265
    BookSlot(266, 5),
    Row("Abolitionist", "abbo lishen ist"),  // 271
    BookSlot(272, 12),
    Row("live stock", "livestock"),  // 284
    BookSlot(285, 3),
    Row(" CENTS ", " <emph>CENTS</emph> "),  // 288
    Row("fishline", "fish line"),  // 289
    Row("fiddle-bow", "fiddle bo"),  // 290
    Row("barefooted", "barefoot id"),  // 291
    Row(" HERE ", " <emph>HERE</emph> "),  // 292
    BookSlot(293, 5),
    Guarded(" EVERY", P(" EVERY ", " <emph>every</emph> ")),  // 298
    Row("EVERYTHING", "<emph>EVERYTHING</emph>"),  // 299
    BookSlot(300, 1),
    Row(" I'D ", " <emph>ide</emph> "),  // 301
    Row(" WE ", " <emph>we</emph> "),  // 302
    BookSlot(303, 1),
    Row(" THEN ", " <emph>then</emph> "),  // 304
    Row(" PARTICULAR ", " <emph>PARTICULAR</emph> "),  // 305
    Row(" PAY ", " <emph>PAY</emph> "),  // 306
    Row(" THAT'S ", " <emph>thats</emph> "),  // 307
    Row(" THAT ", " <emph>THAT</emph> "),  // 308
    Row("THAT ", "<emph>THAT</emph> "),  // 309
    Guarded("THAT,", P(" THAT,", " <emph>that,</emph>")),  // 310
    BookSlot(311, 3),
    Row(" hawking ", " hocking "),  // 314
    BookSlot(315, 1),
    Row(" DOWN ", " <emph>DOWN</emph> "),  // 316
    BookSlot(317, 5),
    Row(" REAL ", " <emph>REAL</emph> "),  // 322
    BookSlot(323, 1),
    Row("HE ", "<emph>HE</emph> "),  // 324
    BookSlot(325, 1),
    Row(" US?", " <emph>us?</emph>"),  // 326
    Row(" FRENCHMAN ", " <emph>FRENCHMAN</emph> "),  // 327
    BookSlot(328, 2),
    Row(" whoop", " woop"),  // 330
    Row(" FEEL ", " <emph>FEEL</emph> "),  // 331
    BookSlot(332, 1),
    Row(" THESE ", " <emph>THESE</emph> "),  // 333
    BookSlot(334, 1),
    Row(" TRASH", " <emph>TRASH</emph>"),  // 335
    Guarded(" HIS", P(" HIS ", " <emph>HIS</emph> ")),  // 336
    Row(" ME.", " <emph>me</emph>"),  // 337
    BookSlot(338, 2),
    Row("flat-footed", "flat foot id"),  // 340
    Row(" ONLY ", " <emph>ONLY</emph> "),  // 341
    BookSlot(342, 1),
    Row(" STARTED ", " <emph>STARTED</emph> "),  // 343
    BookSlot(344, 2),
    Row("WHICH ", "<emph>Which</emph> "),  // 346
    BookSlot(347, 5),
    Row(" HIMSELF", " <emph>himself</emph>"),  // 352
    Row(" HIM", " <emph>him</emph>"),  // 353
    Row("COUSINS", "<emph>COUSINS</emph>"),  // 354
    BookSlot(355, 2),
    Row("FETCHED", "<emph>FETCHED</emph>"),  // 357
    BookSlot(358, 7),
    Row(" ups ", " upps "),  // 365
    BookSlot(366, 2),
    Row(" MAKE ", " <emph>MAKE</emph> "),  // 368
    Row(" LAID ", " <emph>LAID</emph> "),  // 369
    BookSlot(370, 5),
    Row(" US ", " <emph>us</emph> "),  // 375
    BookSlot(376, 2),
    Row(" dove ", " <partofsp part=\"verb\">dove</partofsp> "),  // 378
    BookSlot(379, 1),
    Row(" RIP ", " <emph>rip</emph> "),  // 380
    BookSlot(381, 1),
    Row(" III.", " the third "),  // 382
    BookSlot(383, 2),
    Row("YOU ", "<emph>you</emph> "),  // 385
    BookSlot(386, 1),
    Row(" BUT ", " <emph>but</emph> "),  // 387
    BookSlot(388, 7),
    Row(" blackguarding ", " black guarding "),  // 395
    Row(" MUST ", " <emph>must</emph> "),  // 396
    Row(" MAN", " <emph>man</emph>"),  // 397
    Row(" AS ", " <emph>as</emph> "),  // 398
    Row(" PART ", " <emph>part</emph> "),  // 399
    Row(" HALF ", " <emph>half</emph> "),  // 400
    Row(" BENEATH ", " <emph>beneath</emph> "),  // 401
    Row(" LEAVE", " <emph>leave</emph>"),  // 402
    Row(" WASTING ", " <emph>wasting</emph> "),  // 403
    Row(" ME", " <emph>me</emph>"),  // 404
    Row(" MY ", " <emph>my</emph> "),  // 405
    BookSlot(406, 1),
    Row(" REST ", " <emph>rest</emph> "),  // 407
    Row(" THEIR ", " <emph>their</emph> "),  // 408
    Row(" SMELL ", " <emph>smell</emph> "),  // 409
    BookSlot(410, 6),
    Row(" HOW ", " <emph>how</emph> "),  // 416
    BookSlot(417, 4),
    Row("REVEREND ", "<emph>reverend</emph> "),  // 421
    BookSlot(422, 3),
    Row(" MORE ", " <emph>more</emph> "),  // 425
    Row(" ROB", " <emph>rob</emph>"),  // 426
    BookSlot(427, 1),
    Row(" HEART'S ", " <emph>hearts</emph>"),  // 428
    BookSlot(429, 3),
    Row(" WORST ", " <emph>worst</emph> "),  // 432
    Row("DOCTOR!", "<emph>doctor</emph>"),  // 433
    Row(" BEG ", " <emph>beg</emph> "),  // 434
    Row("\"HERE ", "<emph>here</emph> "),  // 435
    BookSlot(436, 1),
    Row(" DIDN'T", " <emph>didn't</emph>"),  // 437
    BookSlot(438, 1),
    Row(" RECKON ", " <emph>reckon</emph> "),  // 439
    Row(" FOR?", " <emph>for?</emph>"),  // 440
    Row(" WANT ", " <emph>want</emph> "),  // 441
    Row(" THEM ", " <emph>them</emph> "),  // 442
    Row(" ANOTHER ", " <emph>another</emph> "),  // 443
    Row("GIVEN ", "<emph>given</emph> "),  // 444
    BookSlot(445, 1),
    Row(" THEM", " <emph>them</emph>"),  // 446
    BookSlot(447, 3),
    Row(" HAD", " <emph>had</emph>"),  // 450
    Row(" GO ", " <emph>go</emph> "),  // 451
    Row(" US.", " <emph>us</emph>. "),  // 452
    BookSlot(453, 1),
    Row(" WILL", " <emph>will</emph>"),  // 454
    Row(" BEFORE ", " <emph>before</emph> "),  // 455
    Row(" WON'T", " <emph>won't</emph>"),  // 456
    Row(" TILL ", " <emph>till</emph> "),  // 457
    Row(" TELL ", " <emph>tell</emph> "),  // 458
    Row(" PRAY ", " <emph>pray</emph> "),  // 459
    Row(" HER", " <emph>her</emph>"),  // 460
    Row(" MUMPS", " <emph>mumps</emph>"),  // 461
    BookSlot(462, 1),
    Row(" COURSE ", " <emph>course</emph> "),  // 463
    Row(" PREACHER ", " <emph>preacher</emph> "),  // 464
    Row(" SHIP CLERK", " <emph>ship clerk</emph>"),  // 465
    BookSlot(466, 1),
    Row(" SEE ", " <emph>see</emph> "),  // 467
    Row(" ARE ", " <emph>are</emph> "),  // 468
    Row("VERY ", "<emph>very</emph> "),  // 469
    BookSlot(470, 1),
    Row(" CIRCUMSTANCES", " <emph>circumstances</emph>"),  // 471
    BookSlot(472, 1),
    Row(" SOMETHING ", " <emph>something</emph> "),  // 473
    Row(" ANYBODY ", " <emph>anybody</emph> "),  // 474
    Row("arrow", "air oh"),  // 475
    BookSlot(476, 1),
    Row(" NOW ", " <emph>now</emph> "),  // 477
    BookSlot(478, 1),
    Row(" SINGLE ", " <emph>single</emph> "),  // 479
    BookSlot(480, 1),
    Row(" FLASH ", " <emph>flash</emph> "),  // 481
    BookSlot(482, 1),
    Row(" UP ", " <emph>up</emph> "),  // 483
    Row(" BELIEVE ", " <emph>believe</emph> "),  // 484
    BookSlot(485, 2),
    Row(" LET ON ", " <emph>let on</emph> "),  // 487
    Row(" ON ", " <emph>on</emph> "),  // 488
    Row(" SAY ", " <emph>say</emph> "),  // 489
    BookSlot(490, 2),
    Row(" OUR ", " <emph>our</emph> "),  // 492
    BookSlot(493, 1),
    Row(" US,", " <emph>us,</emph>"),  // 494
    Row(" BETWEEN ", " <emph>between</emph> "),  // 495
    Row(" KNOW ", " <emph>know</emph> "),  // 496
    Row(" COULDN'T ", " <emph>couldn't</emph> "),  // 497
    BookSlot(498, 1),
    Row(" HELP ", " <emph>help</emph> "),  // 499
    BookSlot(500, 3),
    Row(" HOPE ", " <emph>hope</emph> "),  // 503
    BookSlot(504, 1),
    Row(" WHO ", " <emph>who</emph> "),  // 505
    Row(" PUT ", " <emph>put</emph> "),  // 506
    Row(" WHEN ", " <emph>when</emph> "),  // 507
    BookSlot(508, 2),
    Row(" SOME ", " <emph>some</emph> "),  // 510
    BookSlot(511, 1),
    Row(" NO ", " <emph>no</emph> "),  // 512
    Row(" HAS ", " <emph>has</emph> "),  // 513
    Row(" HE'S ", " <emph>he's</emph> "),  // 514
    Row(" PRETTY ", " <emph>pretty</emph> "),  // 515
    Row("PRISONERS ", "<emph>prisoners</emph> "),  // 516
    Row(" READ ", " <emph>read</emph> "),  // 517
    BookSlot(518, 1),
    Row(" PRISONER'S ", " <emph>prisoner's</emph> "),  // 519
    Row(" PRISONER ", " <emph>prisoner</emph> "),  // 520
    Row(" NEEDED", " <emph>needed</emph>"),  // 521
    Row(" GNAW ", " <emph>gnaw</emph> "),  // 522
    Row(" COMES ", " <emph>comes</emph> "),  // 523
    Row(" DIRT ", " <emph>dirt</emph> "),  // 524
    Row("AS ", "as "),  // 525
    BookSlot(526, 1),
    Row(" ON.", " <emph>on.</emph> "),  // 527
    Row(" LISTEN ", " <emph>listen</emph> "),  // 528
    BookSlot(529, 1),
    Row("YOU'D ", "<emph>you'd</emph> "),  // 530
    Row(" SPOON ", " <emph>spoon</emph> "),  // 531
    Row(" SHEET", " <emph>sheet</emph>"),  // 532
    Row(" WHERE'S ", " <emph>where's</emph> "),  // 533
    Row(" NEVER ", " <emph>never</emph> "),  // 534
    Row(" JUST ", " <emph>just</emph> "),  // 535
    Row(" TAKE ", " <emph>take</emph> "),  // 536
    Row(" COUNT ", " <emph>count</emph> "),  // 537
    Row(" AGAIN", " <emph>again</emph>"),  // 538
    Row(" DID", " <emph>did</emph>"),  // 539
    Row(" CARE", " <emph>care</emph>"),  // 540
    BookSlot(541, 2),
    Row(" GOT ", " <emph>got</emph> "),  // 543
    Row(" RIGHT", " <emph>right</emph>"),  // 544
    BookSlot(545, 7),
    Row(" LET ", " <emph>let</emph> "),  // 552
    BookSlot(553, 9),
    Row(" GIVE ", " <emph>give</emph> "),  // 562
    Row(" DUTY", " <emph>duty</emph> "),  // 563
    Row(" SEES ", " <emph>sees</emph> "),  // 564
    BookSlot(565, 1),
    Row(" DOING ", " <emph>doing</emph> "),  // 566
    Row(" NOBODY ", " <emph>nobody</emph> "),  // 567
    Row(" WE'D ", " <emph>we'd</emph> "),  // 568
    BookSlot(569, 5),
    Row(" LOOK ", " <emph>look</emph> "),  // 574
    Row(" IN ", " <emph>in</emph> "),  // 575
    BookSlot(576, 1),
    Row(" PLENTY ", " <emph>plenty</emph> "),  // 577
    Row(" DOZEN ", " <emph>dozen</emph> "),  // 578
    BookSlot(579, 1),
    Row("FORTY ", "<emph>forty</emph> "),  // 580
    Row(" SAWED ", "<emph>sod</emph> "),  // 581
    BookSlot(582, 2),
    Row(" AWAY ", "<emph>away</emph> "),  // 584
    Row(" AND ", "<emph>and</emph> "),  // 585
    Row(" HEARD ", "<emph>heard</emph> "),  // 586
    BookSlot(587, 1),
    Row(" BEEN ", "<emph>been</emph> "),  // 588
    Row(" TRACK ", "<emph>track</emph> "),  // 589
    Row("ANY ", "<emph>any</emph> "),  // 590
    BookSlot(591, 1),
    Row(" SET ", " <emph>set</emph> "),  // 592
    BookSlot(593, 1),
    Row(" ONE'S ", " <emph>one's</emph> "),  // 594
    BookSlot(595, 1),
    Row(" WHO", " <emph>who</emph>"),  // 596
    Row(" DOES ", " <emph>does</emph> "),  // 597
    Row(" I'LL ", " <emph>aisle</emph> "),  // 598
    Row(" SAID ", " <emph>said</emph> "),  // 599
    BookSlot(600, 2),
    Row(" BETTER ", " <emph>better</emph> "),  // 602
    Row("IS ", "<emph>is</emph> "),  // 603
    BookSlot(604, 1),
    Row("THEM ", "<emph>them</emph> "),  // 605
    Row(" IT'S ", " <emph>it's</emph> "),  // 606
    BookSlot(607, 3),
};
// clang-format on

}  // namespace

// Returns the listed lines that BuildPronunciationTable walks front to back. Each entry is either
// a rule or a slot marker, and the listing numbers in the trailing comments must match the
// builder's counter. The counter starts at 1, each rule takes the next number, and BookSlot(n, k)
// adds k. For example, "---" takes 2, BookSlot(3, 1) covers 3, and the ButNot "--" row gets 4. The
// heading row "CHAPTER XLII" carries chapter 42, so HighestChapter yields 42 for either cached
// table. Inserting or removing a rule shifts every later number unless a slot's row count absorbs
// it.
std::span<const ListedLine> ListedLines() {
  // The span views a namespace-scope constexpr array, so it stays valid for the whole program and
  // owns nothing. Its size counts slot markers as well as rules. The last entry, BookSlot(607, 3),
  // adds no rule and only carries the counter to 610. In the listed-only table, every marker is
  // skipped, so the rules keep their listing numbers with gaps where slots stood.
  return kListedLines;
}

}  // namespace tarnwell

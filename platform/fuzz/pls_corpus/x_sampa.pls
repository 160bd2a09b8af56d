<?xml version="1.0" encoding="UTF-8"?>
<lexicon version="1.0" xmlns="http://www.w3.org/2005/01/pronunciation-lexicon"
         alphabet="x-sampa" xml:lang="en">
  <lexeme><grapheme>bosun</grapheme><phoneme>"b@Us@n</phoneme></lexeme>
  <lexeme><grapheme>forecastle</grapheme><grapheme>fo'c'sle</grapheme>
    <phoneme>"f@Uks@l</phoneme></lexeme>
  <lexeme><grapheme>gunwale</grapheme><phoneme alphabet="ipa">ˈɡʌnəl</phoneme></lexeme>
  <lexeme><grapheme>leeward</grapheme><phoneme/><phoneme>"lu:@d</phoneme></lexeme>
</lexicon>

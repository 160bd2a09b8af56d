<?xml version="1.0" encoding="UTF-8"?>
<lexicon version="1.0" xmlns="http://www.w3.org/2005/01/pronunciation-lexicon"
         alphabet="ipa" xml:lang="en">
  <lexeme><grapheme>HMS</grapheme><alias>His Majesty's Ship</alias></lexeme>
  <lexeme><grapheme>Capt.</grapheme><alias>Captain</alias><phoneme>ˈkæptɪn</phoneme></lexeme>
  <lexeme><grapheme>lead</grapheme><example>the lead line</example><phoneme>lɛd</phoneme></lexeme>
</lexicon>

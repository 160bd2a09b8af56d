<?xml version="1.0" encoding="UTF-8"?>
<lexicon version="1.0" xmlns="http://www.w3.org/2005/01/pronunciation-lexicon"
         alphabet="ipa" xml:lang="en-GB">
  <lexeme>
    <grapheme>Tarnwell</grapheme>
    <phoneme>ˈtɑːnwɛl</phoneme>
  </lexeme>
  <lexeme>
    <grapheme>quay</grapheme>
    <grapheme>quays</grapheme>
    <phoneme>kiː</phoneme>
    <phoneme>kweɪ</phoneme>
  </lexeme>
  <lexeme>
    <grapheme>Port Elsby</grapheme>
    <phoneme>pɔːt ˈɛlzbi</phoneme>
  </lexeme>
</lexicon>

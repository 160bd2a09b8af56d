<?xml version="1.0" encoding="UTF-8"?>
<lexeme xmlns="http://www.w3.org/2005/01/pronunciation-lexicon">
  <grapheme>Tarnwell</grapheme><phoneme>ˈtɑːnwɛl</phoneme>
</lexeme>

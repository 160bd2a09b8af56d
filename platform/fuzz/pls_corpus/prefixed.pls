<?xml version="1.0" encoding="UTF-8"?>
<pls:lexicon version="1.0" xmlns:pls="http://www.w3.org/2005/01/pronunciation-lexicon"
             xmlns:other="urn:example:other" alphabet="ipa" xml:lang="en">
  <pls:lexeme>
    <pls:grapheme>Jasper</pls:grapheme>
    <other:grapheme>Jasp</other:grapheme>
    <pls:phoneme>ˈdʒæspə</pls:phoneme>
  </pls:lexeme>
  <other:lexeme><pls:grapheme>ship</pls:grapheme><pls:phoneme>ʃɪp</pls:phoneme></other:lexeme>
</pls:lexicon>

<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE lexicon [
  <!ENTITY ship "Wandering Gull">
  <!ENTITY lol "&ship;&ship;&ship;&ship;&ship;&ship;&ship;&ship;">
  <!ENTITY outside SYSTEM "file:///etc/passwd">
]>
<lexicon version="1.0" xmlns="http://www.w3.org/2005/01/pronunciation-lexicon"
         alphabet="ipa" xml:lang="en">
  <lexeme><grapheme>&ship;</grapheme><phoneme>ˈwɒndərɪŋ ɡʌl</phoneme></lexeme>
  <lexeme><grapheme>caf&#233; &amp; bar</grapheme><phoneme>ˈkæfeɪ ənd bɑː</phoneme></lexeme>
  <lexeme><grapheme>&lol;</grapheme><phoneme>&outside;</phoneme></lexeme>
  <lexeme><grapheme><![CDATA[<aye>]]></grapheme><phoneme>aɪ</phoneme></lexeme>
</lexicon>

// tarnwell-make-book SOURCE_DIR OUTPUT.rtf: rebuilds the book file from its
// source (front.txt and chapter-01.txt ... chapter-NN.txt).

#include <filesystem>
#include <fstream>
#include <iostream>

#include "tools/book_rtf.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: tarnwell-make-book SOURCE_DIR OUTPUT.rtf\n";
    return 2;
  }
  const auto built = tarnwell::BuildBookRtf(argv[1]);
  if (!built.rtf) {
    std::cerr << "tarnwell-make-book: " << built.error << '\n';
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << *built.rtf;
  out.close();
  if (!out) {
    std::cerr << "tarnwell-make-book: cannot write " << argv[2] << '\n';
    return 1;
  }
  return 0;
}

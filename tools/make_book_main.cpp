// tarnwell-make-book SOURCE_DIR OUTPUT.rtf: rebuilds the book file from its
// source (front.txt and chapter-01.txt ... chapter-NN.txt).

#include "platform/file_io.h"
#include "tools/book_rtf.h"
#include "tools/cli/tool_main.h"
#include "tools/make_book_options.h"

namespace tarnwell {
namespace {

int MakeBook(const MakeBookOptions& options) {
  const auto built = BuildBookRtf(options.sourceFolder);
  if (!built.rtf) throw cli::Failure(built.error);
  // A failed write leaves the book that was there as it was.
  if (const std::error_code error = ReplaceFileAtomically(options.output, *built.rtf)) {
    throw cli::Failure("cannot write " + options.output + ": " + error.message());
  }
  return cli::kDone;
}

}  // namespace
}  // namespace tarnwell

int main(int argc, char** argv) {
  return tarnwell::cli::RunTool(tarnwell::MakeBookCommandLine, argc, argv, tarnwell::MakeBook);
}

/*
 * Builds a ZIP archive in memory with libzip: the archive writes into an empty buffer source, each
 * entry is added from its own bytes with its compression and, when asked, encryption, and closing
 * the archive writes it out, after which the buffer is read back as a string. Failure paths free
 * what libzip holds before throwing std::runtime_error.
 */
#include "testing/zip_builder.h"

#include <zip.h>

#include <stdexcept>

namespace tarnwell::test {
namespace {

[[noreturn]] void Fail(const std::string& what, zip_error_t* error) {
  throw std::runtime_error("cannot make a ZIP archive: " + what + ": " + zip_error_strerror(error));
}

// Reads back what libzip wrote into the memory source.
std::string SourceBytes(zip_source_t* source) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_source_stat(source, &stat) != 0 || zip_source_open(source) != 0) {
    Fail("reading it back", zip_source_error(source));
  }
  // The size taken before opening is the whole archive, so one read fills the string.
  std::string bytes(static_cast<std::size_t>(stat.size), '\0');
  const zip_int64_t got = zip_source_read(source, bytes.data(), bytes.size());
  zip_source_close(source);
  if (got != static_cast<zip_int64_t>(bytes.size()))
    Fail("reading it back", zip_source_error(source));
  return bytes;
}

}  // namespace

std::string MakeZip(const std::vector<ZipEntry>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!source) Fail("a memory source", &error);
  // This extra reference is why each later path frees the source itself.
  zip_source_keep(source);  // it outlives the archive, which writes into it
  zip_t* archive = zip_open_from_source(source, ZIP_TRUNCATE, &error);
  if (!archive) {
    zip_source_free(source);
    Fail("opening", &error);
  }
  for (const ZipEntry& entry : entries) {
    // With a last argument of 0 libzip does not free the entry's bytes, which must stay alive
    // until zip_close reads them.
    zip_source_t* data = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
    const zip_int64_t index =
        data ? zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      // A failed zip_file_add leaves the data source to the caller to free.
      if (data) zip_source_free(data);
      zip_discard(archive);
      zip_source_free(source);
      throw std::runtime_error("cannot add " + entry.name + " to a ZIP archive");
    }
    const auto at = static_cast<zip_uint64_t>(index);
    zip_set_file_compression(archive, at, entry.compressed ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    if (entry.encrypted &&
        zip_file_set_encryption(archive, at, ZIP_EM_AES_256, "not the reader's") != 0) {
      zip_discard(archive);
      zip_source_free(source);
      throw std::runtime_error("libzip cannot encrypt " + entry.name);
    }
  }
  // Only here is the archive written; its error text is copied before zip_discard frees it.
  if (zip_close(archive) != 0) {
    zip_error_t* failure = zip_get_error(archive);
    const std::string message = zip_error_strerror(failure);
    zip_discard(archive);
    zip_source_free(source);
    throw std::runtime_error("cannot make a ZIP archive: " + message);
  }
  std::string bytes = SourceBytes(source);
  zip_source_free(source);
  return bytes;
}

}  // namespace tarnwell::test

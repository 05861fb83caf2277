/*
 * Packs entries into a zip archive in memory with libzip and returns its bytes. WriteZip opens an
 * archive over a memory source, adds the entries, closes it and reads the source back. libzip
 * reads the entries' data only at zip_close, so the viewed bytes must live until then.
 */
#include "tools/content/frame/zip.h"

#include <zip.h>

#include <memory>
#include <stdexcept>

namespace content {
namespace {

constexpr zip_uint16_t kEarliestDosDate = 1 << 5 | 1;
/// Atlas pages are mostly flat colour: the quickest level already packs them well.
constexpr zip_uint32_t kCompressionLevel = 1;

using Source = std::unique_ptr<zip_source_t, decltype(&zip_source_free)>;

void Check(bool succeeded) {
    if (!succeeded)
        throw std::runtime_error("the archive cannot be written");
}

void AddEntry(zip_t* archive, const ZipEntry& entry) {
    const Source source(zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0), zip_source_free);
    const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source.get(), ZIP_FL_ENC_UTF_8);
    Check(index >= 0);
    // On success zip_file_add takes over the reference, so one is added for the smart pointer to
    // release; after a failure the pointer still holds the only one.
    zip_source_keep(source.get());
    Check(zip_set_file_compression(archive, index, ZIP_CM_DEFLATE, kCompressionLevel) == 0);
    // Without a fixed date the entry would take the time its source was made, and equal entries
    // would give different bytes.
    Check(zip_file_set_dostime(archive, index, 0, kEarliestDosDate, 0) == 0);
}

}  // namespace

std::string WriteZip(std::span<const ZipEntry> entries) {
    const Source memory(zip_source_buffer_create(nullptr, 0, 0, nullptr), zip_source_free);
    std::unique_ptr<zip_t, decltype(&zip_discard)> archive(zip_open_from_source(memory.get(), ZIP_TRUNCATE, nullptr),
                                                           zip_discard);
    Check(archive != nullptr);
    // The archive now owns one reference; this second one keeps the memory readable after
    // zip_close.
    zip_source_keep(memory.get());
    for (const ZipEntry& entry : entries)
        AddEntry(archive.get(), entry);
    Check(zip_close(archive.get()) == 0);
    // A successful zip_close has freed the archive, so zip_discard must not run on it; after a
    // failed one it still does.
    static_cast<void>(archive.release());

    zip_stat_t status;
    Check(zip_source_stat(memory.get(), &status) == 0 && zip_source_open(memory.get()) == 0);
    std::string bytes(status.size, '\0');
    Check(zip_source_read(memory.get(), bytes.data(), bytes.size()) == std::ssize(bytes));
    return bytes;
}

}  // namespace content

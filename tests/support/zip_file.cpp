/*
 * Packs a map of names and contents with libzip into the host file behind a sandbox path.
 */
#include "tests/support/zip_file.h"

#include <zip.h>

namespace test {

void PutZip(const Sandbox& sandbox, std::string_view path, const std::map<std::string, std::string>& entries) {
    const std::filesystem::path file = sandbox.HostPath(path);
    std::filesystem::create_directories(file.parent_path());
    zip_t* zip = zip_open(file.c_str(), ZIP_CREATE, nullptr);
    for (const auto& [name, content] : entries)
        zip_file_add(zip, name.c_str(), zip_source_buffer(zip, content.data(), content.size(), 0), 0);
    // The sources only point at the contents in entries; libzip reads them here, so the map must
    // live until this call.
    zip_close(zip);
}

}  // namespace test

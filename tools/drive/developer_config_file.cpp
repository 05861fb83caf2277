/*
 * Puts the developer configuration file into the state a run should start with, written or absent,
 * and throws a BootError when it cannot.
 */
#include "tools/drive/developer_config_file.h"

#include "host/launcher/boot.h"
#include "host/zel/fs.h"
#include "io/developer_config.h"
#include "platform/files.h"

namespace drive {

void PutDeveloperConfig(const std::string& text) {
    if (text.empty()) {
        // A file that is not there already counts as removed, so only a failed removal throws.
        if (FileExists(io::kDeveloperConfigFile) && zel_fs_remove(io::kDeveloperConfigFile) < 0)
            throw launcher::BootError("cannot remove the developer configuration file");
        return;
    }
    CreateFolderRecursive(io::kDeveloperConfigFile.substr(0, io::kDeveloperConfigFile.find_last_of('\\') + 1));
    if (!zel::WriteFile(io::kDeveloperConfigFile, text))
        throw launcher::BootError("cannot write the developer configuration file");
}

}  // namespace drive

/*
 * Lays out a throwaway project folder and runs the real content builder on it. Sources go in with
 * Put, Build writes to out/, and Built then reads a result back, or gives nothing if there's no
 * such file.
 */
#pragma once

#include <filesystem>
#include <string>

#include "tests/support/sandbox.h"
#include "tools/content/frame/builder.h"
#include "tools/content/frame/files.h"
#include "tools/content/kinds.h"

namespace test {

/// A small content/ folder with the real kit, and the data built from it.
class Project {
public:
    Project() {
        std::filesystem::create_directories(Folder() + "/content");
        std::filesystem::copy(CheckoutFolder() / "content/kit", Folder() + "/content/kit",
                              std::filesystem::copy_options::recursive);
        Put("fonts/faces.xml", "<fonts/>");
        Put("tables/graphics_packages.xml", "<packages/>");
    }

    std::string Folder() const { return m_folder.Path(); }
    std::string Output() const { return Folder() + "/out"; }

    // The path is relative to content/, without a leading slash.
    void Put(const std::string& path, std::string_view text) const {
        content::ReplaceFile(Folder() + "/content/" + path, text);
    }
    content::BuildResult Build(int threads = 2) const {
        return content::Build({Folder(), Output(), threads}, content::SourceKinds());
    }
    // The path needs its leading slash, as it's joined straight to the output folder: "/data/a" is
    // read from out/data/a.
    std::optional<std::string> Built(const std::string& path) const { return content::ReadFile(Output() + path); }

private:
    TemporaryFolder m_folder;
};

}  // namespace test

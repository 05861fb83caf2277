#include "tools/content/graphics/packages.h"

#include <filesystem>

#include "tools/content/frame/text.h"
#include "tools/content/layout/compiler.h"
#include "tools/content/layout/layout.h"

namespace content {
namespace {

constexpr char kCatalogue[] = "tables/graphics_packages.xml";
constexpr std::string_view kSourceFolder = "graphics/";
constexpr char kPackageFolder[] = "/data/graphics/";
constexpr char kExtension[] = ".ifs";
/// Stands in a source folder's name where the package's name has the language.
constexpr char kLanguageMark[] = "lang";

/// By the catalogue's language kind. Captions are English in all of them. There are no Korean
/// packages: that region falls back to the Japanese ones.
const std::vector<std::string> kLanguageSuffixes[] = {{""}, {"ja", "en"}, {"j", "a", "u"}};

/// The files to write, by source folder.
using Destinations = std::map<std::string, std::set<std::string>>;

void AddCatalogue(const Sources& sources, Destinations& destinations) {
    for (const Element& row : ParseXml(sources.Read(kCatalogue), kCatalogue).children) {
        const std::string& pattern = row.Get("path");
        const double language = row.Number("language", 0);
        const bool hasSuffix = pattern.find("%s") != std::string::npos;
        if (language < 0 || language >= std::size(kLanguageSuffixes) || hasSuffix != (language > 0))
            row.Fail("language must be 1 or 2 for a path with %s, and absent for any other");
        const std::string folder = ReplaceAll(ReplaceAll(pattern, kExtension, ""), "%s", kLanguageMark);
        for (const std::string& suffix : kLanguageSuffixes[static_cast<int>(language)]) {
            const std::filesystem::path path = kPackageFolder + ReplaceAll(pattern, "%s", suffix);
            destinations[std::string(kSourceFolder) + folder].insert(path.lexically_normal());
        }
    }
}

void AddUnlistedFolders(const Sources& sources, Destinations& destinations) {
    for (const std::string& file : sources.Files(FolderOf(std::string(kSourceFolder)), ".xml")) {
        const std::string folder = FolderOf(file);
        if (!folder.starts_with(kSourceFolder))
            throw SourceError({file}, "a layout belongs in the folder of its package");
        if (!destinations.contains(folder))
            destinations[folder].insert(kPackageFolder + folder.substr(kSourceFolder.size()) + kExtension);
    }
}

void BuildPackage(Job& job, const std::vector<std::string>& files, const std::set<std::string>& paths) {
    Draft draft;
    if (!files.empty()) {
        Layout layout(job, files);
        Compiler compiler(layout.declarations, layout.library);
        compiler.CompileAll();
        draft = compiler.GetDraft();
    }
    const std::string& first = *paths.begin();
    WritePackage(job, first, draft);
    for (const std::string& path : paths) {
        if (path != first)
            job.Write(path, job.Outputs().at(first));
    }
}

}  // namespace

void PlanPackages(Plan& plan) {
    constexpr double kSecondsPerFile = 0.5;
    Destinations destinations;
    AddCatalogue(plan.GetSources(), destinations);
    AddUnlistedFolders(plan.GetSources(), destinations);
    for (const auto& [folder, paths] : destinations) {
        const std::vector<std::string> files = LayoutFiles(plan.GetSources(), folder);
        if (plan.Has(*paths.begin()) && files.empty())
            continue;
        std::string settings;
        for (const std::string& name : files)
            settings += name + '\n';
        for (const std::string& name : paths)
            settings += name + '\n';
        plan.Add({*paths.begin(), [files, targets = paths](Job& job) { BuildPackage(job, files, targets); },
                  kSecondsPerFile * static_cast<double>(files.size()), settings});
    }
}

std::vector<std::string> LayoutFiles(const Sources& sources, const std::string& folder) {
    std::vector<std::string> files = sources.Files(folder, ".xml");
    std::erase_if(files, [&](const std::string& file) { return FolderOf(file) != folder; });
    return files;
}

void WritePackage(Job& job, const std::string& path, const Draft& draft) {
    job.UsesCode("tools/content/raster");
    job.UsesCode("host/vem/package_format.h");
    job.UsesCode("host/vem/package_format.cpp");
    job.Write(path, WritePackageArchive(draft));
}

}  // namespace content

#include "tools/content/graphics/packages.h"

#include <algorithm>
#include <filesystem>
#include <utility>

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

/// By the catalogue's language kind. Captions are English, but where a layout file of the folder has a Japanese
/// twin, `NAME.ja.xml`, which the Japanese packages take in its place. Such a folder also gets Korean packages with
/// the English captions: without them that region would fall back to the Japanese ones. A package whose name has no
/// language gets its Japanese twins in a second file, `NAME.ja.ifs`, which the game reads in place of it in Japan.
const std::vector<std::string> kLanguageSuffixes[] = {{""}, {"ja", "en"}, {"j", "a", "u"}};
constexpr std::pair<std::string_view, std::string_view> kKoreanOfJapanese[] = {{"_ja", "_ko"}, {"_j", "_k"}};
constexpr std::string_view kJapaneseTwin = ".ja.xml";
constexpr std::string_view kJapanesePackageTwin = ".ja.ifs";
constexpr std::string_view kLayoutExtension = ".xml";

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

/// With the Japanese twins.
std::vector<std::string> AllLayoutFiles(const Sources& sources, const std::string& folder) {
    std::vector<std::string> files = sources.Files(folder, std::string(kLayoutExtension));
    std::erase_if(files, [&](const std::string& file) { return FolderOf(file) != folder; });
    return files;
}

bool IsJapanesePackage(const std::string& path) {
    return path.ends_with("_ja" + std::string(kExtension)) || path.ends_with("_j" + std::string(kExtension));
}

std::string KoreanOf(const std::string& japanesePath) {
    for (const auto& [japanese, korean] : kKoreanOfJapanese) {
        const std::string ending = std::string(japanese) + kExtension;
        if (japanesePath.ends_with(ending))
            return japanesePath.substr(0, japanesePath.size() - ending.size()) + std::string(korean) + kExtension;
    }
    return japanesePath;
}

std::string TwinOf(const std::string& file) {
    return file.substr(0, file.size() - kLayoutExtension.size()) + std::string(kJapaneseTwin);
}

/// The layout files of a package in Japanese or in English.
std::vector<std::string> FilesInLanguage(const std::vector<std::string>& files, bool japanese) {
    std::vector<std::string> chosen;
    for (const std::string& file : files) {
        const bool twin = file.ends_with(kJapaneseTwin);
        const bool replaced = !twin && std::ranges::find(files, TwinOf(file)) != files.end();
        if (twin ? japanese : !(japanese && replaced))
            chosen.push_back(file);
    }
    return chosen;
}

void PlanPackage(Plan& plan, const std::vector<std::string>& files, const std::set<std::string>& paths) {
    constexpr double kSecondsPerFile = 0.5;
    if (plan.Has(*paths.begin()) && files.empty())
        return;
    std::string settings;
    for (const std::string& name : files)
        settings += name + '\n';
    for (const std::string& name : paths)
        settings += name + '\n';
    plan.Add({*paths.begin(), [files, targets = paths](Job& job) { BuildPackage(job, files, targets); },
              kSecondsPerFile * static_cast<double>(files.size()), settings});
}

}  // namespace

void PlanPackages(Plan& plan) {
    Destinations destinations;
    AddCatalogue(plan.GetSources(), destinations);
    AddUnlistedFolders(plan.GetSources(), destinations);
    for (const auto& [folder, paths] : destinations) {
        const std::vector<std::string> files = AllLayoutFiles(plan.GetSources(), folder);
        std::set<std::string> japanese;
        std::set<std::string> others;
        for (const std::string& path : paths)
            (IsJapanesePackage(path) ? japanese : others).insert(path);
        if (FilesInLanguage(files, true) == FilesInLanguage(files, false)) {
            PlanPackage(plan, files, paths);
            continue;
        }
        if (japanese.empty()) {
            std::set<std::string> twins;
            for (const std::string& path : paths)
                twins.insert(path.substr(0, path.size() - std::string_view(kExtension).size()) +
                             std::string(kJapanesePackageTwin));
            PlanPackage(plan, FilesInLanguage(files, true), twins);
            PlanPackage(plan, FilesInLanguage(files, false), paths);
            continue;
        }
        if (others.empty()) {
            PlanPackage(plan, FilesInLanguage(files, false), paths);
            continue;
        }
        for (const std::string& path : japanese)
            others.insert(KoreanOf(path));
        PlanPackage(plan, FilesInLanguage(files, true), japanese);
        PlanPackage(plan, FilesInLanguage(files, false), others);
    }
}

std::vector<std::string> LayoutFiles(const Sources& sources, const std::string& folder) {
    return FilesInLanguage(AllLayoutFiles(sources, folder), false);
}

void WritePackage(Job& job, const std::string& path, const Draft& draft) {
    job.UsesCode("tools/content/raster");
    job.UsesCode("host/vem/package_format.h");
    job.UsesCode("host/vem/package_format.cpp");
    job.Write(path, WritePackageArchive(draft));
}

}  // namespace content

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

/// By the catalogue's language kind. Captions are English, but where a layout file of the folder has a twin in a
/// region's language, `NAME.ja.xml` or `NAME.ko.xml`, which that language's packages take in its place. A folder with
/// Japanese twins also gets Korean packages, from its Korean twins or the English captions: without them that region
/// would fall back to the Japanese ones. A package whose name has no language gets the twins of each language in a
/// second file, `NAME.ja.ifs` or `NAME.ko.ifs`, which the game reads in place of it in that region.
const std::vector<std::string> kLanguageSuffixes[] = {{""}, {"ja", "en"}, {"j", "a", "u"}};
constexpr std::pair<std::string_view, std::string_view> kKoreanOfJapanese[] = {{"_ja", "_ko"}, {"_j", "_k"}};
constexpr std::string_view kLayoutExtension = ".xml";

/// The languages that layouts have twins in; English is the layouts' own.
enum class Language { English, Japanese, Korean };
constexpr struct {
    Language language;
    std::string_view layoutTwin;
    std::string_view packageTwin;
} kTwins[] = {{Language::Japanese, ".ja.xml", ".ja.ifs"}, {Language::Korean, ".ko.xml", ".ko.ifs"}};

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

/// The language of a layout file: English unless it is a twin.
Language LanguageOf(const std::string& file) {
    for (const auto& twin : kTwins) {
        if (file.ends_with(twin.layoutTwin))
            return twin.language;
    }
    return Language::English;
}

std::string TwinOf(const std::string& file, std::string_view layoutTwin) {
    return file.substr(0, file.size() - kLayoutExtension.size()) + std::string(layoutTwin);
}

/// The layout files of a package in that language: its twins in place of the English files they replace.
std::vector<std::string> FilesInLanguage(const std::vector<std::string>& files, Language language) {
    const auto replaced = [&](const std::string& file) {
        for (const auto& twin : kTwins) {
            if (twin.language == language && std::ranges::find(files, TwinOf(file, twin.layoutTwin)) != files.end())
                return true;
        }
        return false;
    };
    std::vector<std::string> chosen;
    for (const std::string& file : files) {
        const Language own = LanguageOf(file);
        if (own == Language::English ? !replaced(file) : own == language)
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
        const std::vector<std::string> english = FilesInLanguage(files, Language::English);
        const std::vector<std::string> japanese = FilesInLanguage(files, Language::Japanese);
        const std::vector<std::string> korean = FilesInLanguage(files, Language::Korean);
        std::set<std::string> japanesePaths;
        std::set<std::string> others;
        for (const std::string& path : paths)
            (IsJapanesePackage(path) ? japanesePaths : others).insert(path);
        if (japanese == english && korean == english) {
            PlanPackage(plan, files, paths);
            continue;
        }
        if (japanesePaths.empty()) {
            for (const auto& twin : kTwins) {
                const std::vector<std::string> twinFiles = FilesInLanguage(files, twin.language);
                if (twinFiles == english)
                    continue;
                std::set<std::string> twins;
                for (const std::string& path : paths)
                    twins.insert(path.substr(0, path.size() - std::string_view(kExtension).size()) +
                                 std::string(twin.packageTwin));
                PlanPackage(plan, twinFiles, twins);
            }
            PlanPackage(plan, english, paths);
            continue;
        }
        if (others.empty()) {
            PlanPackage(plan, english, paths);
            continue;
        }
        std::set<std::string> koreanPaths;
        for (const std::string& path : japanesePaths)
            (korean == english ? others : koreanPaths).insert(KoreanOf(path));
        PlanPackage(plan, japanese, japanesePaths);
        if (!koreanPaths.empty())
            PlanPackage(plan, korean, koreanPaths);
        PlanPackage(plan, english, others);
    }
}

std::vector<std::string> LayoutFiles(const Sources& sources, const std::string& folder) {
    return FilesInLanguage(AllLayoutFiles(sources, folder), Language::English);
}

void WritePackage(Job& job, const std::string& path, const Draft& draft) {
    job.UsesCode("tools/content/raster");
    job.UsesCode("host/vem/package_format.h");
    job.UsesCode("host/vem/package_format.cpp");
    job.Write(path, WritePackageArchive(draft));
}

}  // namespace content

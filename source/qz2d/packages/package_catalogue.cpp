/*
 * Turns package numbers into file names for a region, and names into paths on disk. The table of
 * patterns is read from the catalogue on demand; LoadLanguagePack fills in the region's suffix and
 * stores the result in the name map, from which look-ups by number take it. The twin language is
 * shared state that GetIfsPath consults on each call, so it has to be set before packages are
 * named. When a name or twin changes, a loaded package that is not in use is released and loaded
 * again through the reloader.
 */
#include "qz2d/packages/package_catalogue.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <ranges>

#include "host/zel/fs.h"
#include "host/zel/log.h"
#include "platform/property.h"
#include "qz2d/engine.h"
#include "qz2d/immortal.h"
#include "qz2d/layers/layer.h"
#include "qz2d/packages/file_data.h"

namespace {

constexpr std::string_view kSuffixMark = "%s";
constexpr std::string_view kExtension = ".ifs";
constexpr std::string_view kPictureExtension = ".png";
/// A package whose name has no language, or a picture, may come with the captions of a region's language in a second
/// file beside it, its name marked with the language before the extension.
constexpr std::string_view kTwinMarks[] = {"", ".ja", ".ko"};

/// Set by the region's language: which twins a package or a picture is read from where it has one.
std::atomic<qz2d::TwinLanguage> g_twins = qz2d::TwinLanguage::None;

// The enum value is the index, so kTwinMarks must keep the order of TwinLanguage.
std::string_view MarkOf(qz2d::TwinLanguage twins) {
    return kTwinMarks[static_cast<std::size_t>(twins)];
}

bool IsTwin(const std::string& path, std::string_view extension) {
    // The first mark is empty and would make every file with the extension a twin, so it is
    // skipped.
    return std::ranges::any_of(kTwinMarks | std::views::drop(1), [&](std::string_view mark) {
        return path.ends_with(std::string(mark).append(extension));
    });
}

/// The twin of a file in that language, when it has one.
std::optional<std::string> FindTwin(const std::string& path, qz2d::TwinLanguage twins,
                                    std::string_view extension = kExtension) {
    // A path that is already a twin is not marked again, or "menu.ja.ifs" would be looked up as
    // "menu.ja.ko.ifs".
    if (twins == qz2d::TwinLanguage::None || !path.ends_with(extension) || IsTwin(path, extension))
        return std::nullopt;
    // For Korean, "menu.ifs" loses its four-character extension and becomes "menu" + ".ko" +
    // ".ifs".
    std::string twin = path.substr(0, path.size() - extension.size()).append(MarkOf(twins)).append(extension);
    return zel_fs_stat(twin) ? std::optional(std::move(twin)) : std::nullopt;
}

// Indexed by the value of the region code, so the order of the rows matters. The first row also
// serves a code beyond the table.
constexpr struct {
    const char* twoLetters;
    const char* oneLetter;
} kSuffixesByRegion[] = {{"ja", "j"}, {"ko", "k"}, {"en", "a"}, {"en", "a"}, {"en", "u"}};

IfsResourceTable ReadCatalogue() {
    IfsResourceTable table;
    std::string error;
    const auto tree = CZelProperty::Load(qz2d::kCataloguePath, &error);
    // An empty table is read again at the next look-up, and logged only the first time.
    static std::atomic<bool> reported = false;
    if (!error.empty() && zel_fs_stat(qz2d::kCataloguePath) && !reported.exchange(true))
        zel_log_warning("VemPack", "package catalogue %s %s; no package has a file", qz2d::kCataloguePath,
                        error.c_str());
    for (const platform::PropertyNode row : tree.All("packages/package")) {
        qz2d::IfsResourceEntry entry;
        row.Read("path@", entry.pattern);
        row.Read("group@", entry.group);
        row.Read("language@", entry.language);
        row.Read("mode@", entry.loadMode);
        // A row without an id reads as -1 and is dropped, as is one above 405. Of two rows with
        // the same id the first stays, since emplace does not overwrite.
        if (const int number = row.Get("id@", -1); number >= 0 && number < qz2d::kIfsResourceCount)
            table.emplace(number, std::move(entry));
    }
    return table;
}

std::string FileNameFor(const qz2d::IfsResourceEntry& entry, platform::RegionCode region) {
    const auto index = static_cast<std::size_t>(region);
    const auto& suffixes = kSuffixesByRegion[index < std::size(kSuffixesByRegion) ? index : 0];
    const char* suffix = entry.language == qz2d::IfsLanguageKind::TwoLetters  ? suffixes.twoLetters
                         : entry.language == qz2d::IfsLanguageKind::OneLetter ? suffixes.oneLetter
                                                                              : "";
    std::string name = entry.pattern;
    // The pattern "title%s.ifs" with the suffix "ja" gives "titleja.ifs". A package without a
    // language gets the empty suffix, which just removes the mark. Only the first mark is
    // replaced.
    if (const auto mark = name.find(kSuffixMark); mark != std::string::npos)
        name.replace(mark, kSuffixMark.size(), suffix);
    return name;
}

struct ReleasedLoads {
    int count = 0;
    int group = QZ2D::CFileData::kNoLevel;
};

// Takes the loads away one by one and counts them, so that the caller can make as many of the new
// package. Nothing is released when the package is not loaded or is in use. The loop also ends
// when the reloader has no load left to take.
ReleasedLoads ReleaseUnlessInUse(const std::string& name, qz2d::IPackageReloader& reloader) {
    const QZ2D::CFileData* package = QZ2D::FindFileData(name);
    if (!package || !package->IsLoaded() || QZ2D::IsFileDataInUse(*package))
        return {};
    ReleasedLoads released{.group = package->GetLevel()};
    while (package->IsLoaded() && reloader.Release(name))
        ++released.count;
    return released;
}

}  // namespace

const IfsResourceTable& GetIfsResourceTable() {
    static const IfsResourceTable empty;
    static IfsResourceTable table;
    static std::atomic<bool> isRead = false;
    static std::mutex reading;
    if (!isRead) {
        const std::scoped_lock lock(reading);
        // Asked again under the lock, because another thread may have filled the table while this
        // one waited.
        if (!isRead) {
            table = ReadCatalogue();
            // Set after the table is complete, and only when it has rows. From then on the table
            // is not written again, so references and entry pointers can be used without the lock.
            isRead = !table.empty();
        }
    }
    // Until the table is ready callers get the constant empty one, not a reference to a map that
    // another thread may be filling.
    return isRead ? table : empty;
}

const qz2d::IfsResourceEntry* GetIfsResourceEntry(int number) {
    const IfsResourceTable& table = GetIfsResourceTable();
    const auto found = table.find(number);
    return found != table.end() ? &found->second : nullptr;
}

namespace qz2d {

std::string GetIfsPath(std::string_view folder, std::string_view name) {
    std::string path = std::string(folder).append(name);
    const auto hasName = [&](const auto& row) { return row.second.pattern == name; };
    // Any other name that starts with "../" keeps its path as it is. So does a catalogue row whose
    // path cannot be normalized.
    if (name.starts_with("../") && std::ranges::any_of(GetIfsResourceTable(), hasName))
        path = zel_fs_normalize_path(path).value_or(path);
    return FindTwin(path, g_twins).value_or(path);
}

const char* IfsResourceNameMap::Get(int number) {
    const std::scoped_lock lock(m_mutex);
    // A number without a name gets an empty entry here, so the pointer is not null. Map nodes do
    // not move, so adding other numbers leaves the text in place.
    return m_names[number].c_str();
}

void IfsResourceNameMap::Set(int number, std::string name) {
    const std::scoped_lock lock(m_mutex);
    m_names[number] = std::move(name);
}

void IfsResourceNameMap::SetReloader(IPackageReloader* reloader) {
    const std::scoped_lock lock(m_mutex);
    m_reloader = reloader;
}

}  // namespace qz2d

qz2d::IfsResourceNameMap& GetIfsResourceNameMap() {
    static auto& names = QZ2D::MakeImmortal<qz2d::IfsResourceNameMap>();
    return names;
}

const char* GetIfsResourceName(int number) {
    return GetIfsResourceNameMap().Get(number);
}

QZ2D::CFileData* FindIfsFileData(int number) {
    const std::string_view name = GetIfsResourceName(number);
    return name.empty() ? nullptr : QZ2D::FindFileData(name);
}

void LoadLanguagePack(qz2d::IfsResourceNameMap& names, int number, platform::RegionCode region) {
    const qz2d::IfsResourceEntry* entry = GetIfsResourceEntry(number);
    if (!entry)
        return;
    // Held to the end, while Get, Set and the call for Japan lock it again, so the mutex must let
    // its own thread in repeatedly. The reloader's calls wait under it too, so a thread that
    // carries them out must not need this map.
    const std::scoped_lock lock(names.m_mutex);
    const std::string name = FileNameFor(*entry, region);
    const std::string path = qz2d::GetIfsPath(QZ2D::kGraphicsRoot, name);
    // Japan is the last resort: its name is stored even when the file is missing, which also ends
    // the recursion after one step.
    if (region != platform::RegionCode::J && !zel_fs_stat(path)) {
        zel_log_misc("VemPack", "Language file(%s) is not exist. Attempting to load JP.", path.c_str());
        LoadLanguagePack(names, number, platform::RegionCode::J);
        return;
    }

    const std::string oldName = names.Get(number);
    const qz2d::TwinLanguage twins = g_twins;
    const auto named = names.m_twinsNamedFor.find(number);
    const qz2d::TwinLanguage namedFor = named != names.m_twinsNamedFor.end() ? named->second : qz2d::TwinLanguage::None;
    // The path is the twin read now where there is one, and otherwise the package itself, which may have a twin of
    // the language it was read in before.
    const bool twinsChanged = namedFor != twins && (IsTwin(path, kExtension) || FindTwin(path, namedFor).has_value());
    // If a package was read from "menu.ja.ifs" and twins are now off, the path is "menu.ifs" and
    // the Japanese twin beside it is found, so the package is replaced although its name is the
    // same.
    if (oldName == name && !twinsChanged)
        return;
    ReleasedLoads released;
    if (!oldName.empty() && names.m_reloader)
        released = ReleaseUnlessInUse(oldName, *names.m_reloader);
    // The new name must be in place before the loads, because the reloader is given only the
    // number and looks the name up.
    names.Set(number, name);
    names.m_twinsNamedFor[number] = twins;
    // Without a reloader the count is 0, so the null pointer is not used.
    for (int i = 0; i < released.count; ++i)
        names.m_reloader->Load(number, released.group);
}

namespace qz2d {

void ReadTwins(TwinLanguage twins) {
    g_twins = twins;
}

std::string FindPictureTwin(const std::string& path) {
    return FindTwin(path, g_twins, kPictureExtension).value_or(path);
}

TwinLanguage TwinsOf(platform::RegionCode region) {
    switch (region) {
        case platform::RegionCode::J: return TwinLanguage::Japanese;
        case platform::RegionCode::K: return TwinLanguage::Korean;
        default: return TwinLanguage::None;
    }
}

void LoadLanguagePacks(platform::RegionCode region) {
    // Must come before the loop, which compares each package with the twin language set here.
    ReadTwins(TwinsOf(region));
    for (int number = 0; number < kIfsResourceCount; ++number)
        LoadLanguagePack(GetIfsResourceNameMap(), number, region);
}

}  // namespace qz2d

/*
 * Turns requests by number, path, text tag or level into tickets for the loader thread, and waits
 * for their results where the caller needs them. Loads go through AddLoadBuff, and releases
 * through ReleaseWhere with a condition on the path, owner or level of a hold. An owner given as
 * the current scene is replaced by the scene's own key before the request is made. Starting the
 * loader also gives the name map the object that reloads packages on a change of language.
 */
#include "qz2d/packages/package_loading.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>
#include <utility>

#include "host/zel/log.h"
#include "platform/diagnostics/debug_dump.h"
#include "platform/diagnostics/shutter_log.h"
#include "platform/files.h"
#include "platform/math/numbers.h"
#include "platform/text/characters.h"
#include "qz2d/immortal.h"
#include "qz2d/packages/file_data.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/packages/thread_loader.h"

using QZ2D::CFileData;

namespace GraphicUtility {
namespace {

constexpr std::chrono::seconds kLoadTimeLimit{60};
constexpr std::size_t kLongestTagName = 255;

// Until a scene is set this holds kCurrentScene itself, so Resolve then gives that value back
// unchanged.
std::atomic<OwnerKey> g_currentScene = kCurrentScene;

OwnerKey Resolve(OwnerKey owner) {
    return owner == kCurrentScene ? g_currentScene.load() : owner;
}

bool IsPackageNumber(int package) {
    return InRange(package, 0, qz2d::kIfsResourceCount);
}

int CatalogueLevelOf(int package) {
    const qz2d::IfsResourceEntry* entry = GetIfsResourceEntry(package);
    return entry ? entry->group : kCatalogueLevel;
}

bool IsResident(int package) {
    return CatalogueLevelOf(package) < qz2d::kIfsGroupScene;
}

LoadBuffRequest RequestFor(int package, int level, OwnerKey owner) {
    const qz2d::IfsResourceEntry* entry = GetIfsResourceEntry(package);
    return InitLoadRequest(GetIfsResourceName(package), level, owner, {},
                           entry ? entry->loadMode : kDefaultTextureMode);
}

// Returned for an asynchronous load that was accepted but is not finished. It is not null, yet it
// is no package of the registry: its id is -1 and it must not be used as the result of the load.
CFileData* AcceptanceMark() {
    static auto& mark = QZ2D::MakeImmortal<CFileData>(-1, false);
    return &mark;
}

[[noreturn]] void FailWithTimeout(const std::string& path) {
    // The dump and the shutter log are written first, since the fatal log call does not return.
    const std::string line = "GraphicUtility Timeout AddLoadBuff. " + path;
    DebugDumpPrintf("%s", line.c_str());
    DebugDumpWrite();
    ShutterLog::Printf("%s", line.c_str());
    zel_log_fatal(kLogCategory, "Timeout AddLoadBuff. %s", path.c_str());
}

/// The name in " load : name", the text after a "["; empty for any other tag.
std::string_view ReadLoadTag(std::string_view tag) {
    // In " load : title.ifs" each pass skips white space and then one word. The empty third word
    // only skips the space before the name, which then ends at the next blank, tab or line break.
    for (const std::string_view word : {"load", ":", ""}) {
        tag.remove_prefix(std::min(tag.find_first_not_of(" \t\n\v\f\r"), tag.size()));
        if (!tag.starts_with(word))
            return {};
        tag.remove_prefix(word.size());
    }
    return tag.substr(0, tag.find_first_of(" \t\n"));
}

bool ReleaseWhere(bool cancelPending, std::function<bool(const IfsFileDetail&)> condition) {
    const Ticket<int> ticket = GetGraphicThreadLoader().RequestReleaseIf({cancelPending, std::move(condition)});
    // The wait also keeps alive what a condition refers to in the caller.
    ticket->Wait();
    return ticket->GetResult() > 0;
}

std::set<std::string> NamesOf(std::span<const int> packages, bool withResident) {
    std::set<std::string> names;
    for (const int package : packages)
        if (IsPackageNumber(package) && (withResident || !IsResident(package)))
            names.emplace(GetIfsResourceName(package));
    return names;
}

/// Hands the package of the new language to the very owners that held the old one.
class LanguageReloader final : public qz2d::IPackageReloader {
public:
    bool Release(const std::string& name) override {
        // Listed before the request, so that the count afterwards shows whether a hold really
        // went.
        const std::vector<IfsFileDetail> holds = GetGraphicThreadLoader().ListHolds(name);
        if (holds.empty())
            return false;
        GetGraphicThreadLoader().RequestRelease({name, holds.front().owner})->Wait();
        m_released.push_back(holds.front());
        return GetGraphicThreadLoader().ListHolds(name).size() < holds.size();
    }

    // Uses up the remembered holds from the last to the first, each with its own level and owner,
    // which is why the group is ignored. It must not be called more often than Release recorded a
    // hold, since the list would be empty.
    void Load(int number, int /*group*/) override {
        const IfsFileDetail hold = m_released.back();
        m_released.pop_back();
        AddLoadBuff(RequestFor(number, hold.level, hold.owner), false);
    }

private:
    std::vector<IfsFileDetail> m_released;
};

}  // namespace

bool StartPackageLoader() {
    static auto& reloader = QZ2D::MakeImmortal<LanguageReloader>();
    const bool started = GetGraphicThreadLoader().Start();
    // Without a running loader the reloader's requests would have nobody to serve them, so the
    // name map gets none.
    GetIfsResourceNameMap().SetReloader(started ? &reloader : nullptr);
    return started;
}

void StopPackageLoader() {
    // Goes first, so that a change of language from here on only renames packages and sends
    // nothing to a loader that is ending.
    GetIfsResourceNameMap().SetReloader(nullptr);
    GetGraphicThreadLoader().Terminate();
    GetGraphicThreadLoader().ReleaseAll();
}

void SetCurrentSceneOwner(OwnerKey sceneId) {
    g_currentScene = sceneId;
}

LoadBuffRequest InitLoadRequest(std::string_view path, int level, OwnerKey owner, std::shared_ptr<void> keepAlive,
                                int textureMode) {
    return {std::string(path), level, /*inMemory=*/true, owner, std::move(keepAlive), textureMode};
}

CFileData* AddLoadBuff(LoadBuffRequest request, bool asynchronous) {
    // Copied because the request is moved away in the next step and the timeout message still
    // needs the path.
    const std::string path = request.path;
    const auto ticket = GetGraphicThreadLoader().RequestLoad({std::move(request), /*front=*/!asynchronous});
    // An asynchronous request that is already finished falls through and gives its real result.
    // Any other caller waits up to 60 seconds, after which the program ends with a fatal error.
    if (asynchronous && !ticket->IsReady())
        return AcceptanceMark();
    if (!ticket->Wait(kLoadTimeLimit))
        FailWithTimeout(path);
    return ticket->GetResult();
}

CFileData* LoadIfs(int package, int level, bool asynchronous, OwnerKey owner) {
    if (!IsPackageNumber(package)) {
        DebugDumpPrintf("VEMpsIf%d", package);
        DebugDumpWrite();
        return nullptr;
    }
    owner = Resolve(owner);
    // A resident package that is already there is handed out without a request, so it gains no
    // further hold. While no scene is set, a request for the current scene skips this and goes to
    // the loader.
    if (IsResident(package) && owner != kCurrentScene)
        if (CFileData* resident = FindIfsFileData(package))
            return resident;
    return AddLoadBuff(RequestFor(package, level == kCatalogueLevel ? CatalogueLevelOf(package) : level, owner),
                       asynchronous);
}

bool LoadIfsList(std::span<const int> packages, bool asynchronous, OwnerKey owner) {
    bool allLoaded = true;
    // The result is combined without short-circuiting, so a failure does not keep the rest from
    // loading. In an asynchronous call an accepted request counts as success.
    for (const int package : packages)
        allLoaded &= LoadIfs(package, kCatalogueLevel, asynchronous, owner) != nullptr;
    return allLoaded;
}

CFileData* LoadIfsByPath(std::string_view path, int level, OwnerKey owner) {
    return AddLoadBuff(InitLoadRequest(path, level, Resolve(owner)), false);
}

// Goes by name and so passes by the shortcut for resident packages: each call for a named package
// makes a request.
CFileData* LoadPackageWithCatalogPriority(int package) {
    const char* name = GetIfsResourceName(package);
    if (!name || !*name)
        return nullptr;
    const qz2d::IfsResourceEntry* entry = GetIfsResourceEntry(package);
    return LoadIfsByPath(name, entry ? entry->group : kCatalogueLevel);
}

int LoadIfsFromText(std::string_view text) {
    int count = 0;
    // The search goes by character, because in Shift-JIS the second byte of a character can have
    // the value of a bracket.
    for (std::size_t open; (open = platform::FindSjis(text, "[")) != text.npos;) {
        text.remove_prefix(open + 1);
        // Without a closing bracket the tag is the rest of the text, and the scan ends after it.
        const std::string_view tag = text.substr(0, platform::FindSjis(text, "]"));
        text.remove_prefix(tag.size());
        const std::string_view name = ReadLoadTag(tag);
        // A tag that is refused or fails to load is passed over, so "[load:a][x][load:b]" gives 2
        // when both packages load.
        if (name.size() <= kLongestTagName && platform::IsSafeRelativePath(name) &&
            LoadIfsByPath(name, qz2d::kIfsGroupScene))
            ++count;
    }
    return count;
}

bool LoadIfsOfLevel(int level) {
    // Stops at the first failure and leaves the packages before it loaded, unlike LoadIfsList.
    for (int package = 0; package < qz2d::kIfsResourceCount; ++package)
        if (CatalogueLevelOf(package) == level && !LoadIfs(package, level))
            return false;
    return true;
}

bool IsIfsLoaded(int package) {
    // May wait, since the look-up takes the lock that a load in progress holds.
    return IsPackageNumber(package) && FindIfsFileData(package);
}

bool ReleaseIfs(std::string_view path) {
    // An empty path counts as released without a request.
    return path.empty() || ReleaseWhere(true, [path](const IfsFileDetail& hold) { return hold.path == path; });
}

// The owner is compared as given, without Resolve, so a scene's packages are found under the
// scene's own key. Resident levels are spared even when that owner holds them.
bool ReleaseIfsOfOwner(OwnerKey owner) {
    return ReleaseWhere(false, [owner](const IfsFileDetail& hold) {
        return hold.owner == owner && hold.level >= qz2d::kIfsGroupScene;
    });
}

bool ReleaseIfsOfLevel(int level) {
    return ReleaseWhere(true, [level](const IfsFileDetail& hold) { return hold.level == level; });
}

bool ReleaseIfsFromLevel(int level) {
    return ReleaseWhere(true, [level](const IfsFileDetail& hold) { return hold.level >= level; });
}

bool ReleaseIfsList(std::span<const int> packages) {
    // The names are collected once, before the request, so the condition does not look into the
    // name map for each hold.
    return ReleaseWhere(true, [names = NamesOf(packages, /*withResident=*/false)](const IfsFileDetail& hold) {
        return names.contains(hold.path);
    });
}

bool ReleaseWorldIfsList(std::span<const int> packages) {
    // Resident packages are included here, but only the holds of the world owner go; those of
    // other owners stay.
    return ReleaseWhere(true, [names = NamesOf(packages, /*withResident=*/true)](const IfsFileDetail& hold) {
        return hold.owner == kWorldOwner && names.contains(hold.path);
    });
}

}  // namespace GraphicUtility

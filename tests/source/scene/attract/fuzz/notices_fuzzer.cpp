#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/data_table.h"
#include "gamedata/registry.h"
#include "host/zel/env.h"
#include "host/zel/fs.h"
#include "host/zel/log.h"
#include "scene/attract/notice_pages.h"

namespace {

constexpr std::string_view kNoticesPath = "/data/others/notices.xml";
/// The songs that the notices may name: one that the cabinet has, one whose only chart is locked, and a second one
/// that it has. The titles are read from here where a notice gives none.
constexpr std::string_view kMusicDb =
    "<mdb><music id=\"87\"><info><title_name>Inkwell Sunrise</title_name></info>"
    "<difficulty><novice><difnum>1</difnum><limited>3</limited><price>-1</price></novice></difficulty></music>"
    "<music id=\"90\"><info><title_name>Locked</title_name></info>"
    "<difficulty><novice><difnum>0</difnum><limited>3</limited><price>-1</price></novice></difficulty></music>"
    "<music id=\"118\"><info><title_name>Open</title_name></info>"
    "<difficulty><novice><difnum>1</difnum><limited>3</limited><price>-1</price></novice></difficulty></music></mdb>";
/// The soft ids of a Japanese cabinet, an Asian one and a Korean one: each reads the notices in its own language.
constexpr const char* kSoftIds[] = {"QXR:J:F:A:2026010100", "QXR:A:F:A:2026010100", "QXR:K:F:A:2026010100"};
constexpr const char* kSoftIdPath = "/env/profile/soft_id_code";
/// Without the package, a page places its lines nowhere; the paging is the same.
constexpr int kNoPackage = -1;
constexpr std::size_t kMostEntries = 40;
constexpr std::size_t kMostEntryLines = 4;
constexpr std::size_t kMostPageLines = 52;

/// A data tree of the fuzzer's own with the songs in it, made once and removed as the fuzzer ends.
void MountData() {
    static const std::filesystem::path root = "/tmp/notices-fuzzer-" + std::to_string(getpid());
    static const bool mounted = [] {
        std::filesystem::create_directories(root / "data/others");
        std::filesystem::create_directories(root / "vudo/others");
        zel::MountHostFolders("/", {root.string()}, zel::Access::Writable);
        zel::SetConsoleLogLevel(zel::LogLevel::Fatal);
        zel::WriteFile("/vudo/others/music_db.xml", kMusicDb);
        CreateGameDataRegistry();
        // Before the path's own end, which was set up first.
        std::atexit([] { std::filesystem::remove_all(root); });
        return true;
    }();
    (void)mounted;
}

/// The pages hold whole entries, each of at most four lines, and at most 52 lines; else the fuzzer stops here.
void CheckPages(const std::vector<scene::NoticePages::Entry>& entries) {
    if (entries.size() > kMostEntries)
        std::abort();
    std::vector<std::size_t> lines;
    for (const scene::NoticePages::Entry& entry : entries) {
        if (entry.lines.empty() || entry.lines.size() > kMostEntryLines)
            std::abort();
        lines.push_back(entry.lines.size());
    }
    const std::vector<std::size_t> starts = scene::BuildNoticePages(lines);
    if (starts.empty() != entries.empty() || (!starts.empty() && starts.back() != entries.size()))
        std::abort();
    for (std::size_t page = 0; page + 1 < starts.size(); ++page) {
        std::size_t onPage = 0;
        for (std::size_t entry = starts[page]; entry < starts[page + 1]; ++entry)
            onPage += lines[entry];
        if (starts[page] >= starts[page + 1] || onPage > kMostPageLines)
            std::abort();
    }
}

}  // namespace

/// The entry point for libFuzzer: see scripts/fuzz-notices. Weak, since the folder's test binary holds the report
/// files' fuzzer too. The input is the text of the notices' file, read as the warning scene reads it: its entries, its
/// pages, each page set, and the glyphs prepared ahead.
extern "C" __attribute__((weak)) int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MountData();
    zel::WriteFile(kNoticesPath, std::string_view(reinterpret_cast<const char*>(data), size));
    zel::SetEnvString(kSoftIdPath, kSoftIds[size % std::size(kSoftIds)]);
    gamedata::ForgetDataTables();
    CheckPages(scene::BuildNoticeEntries());
    scene::NoticePages pages(kNoPackage);
    while (pages.ShowNoticePage()) {
    }
    scene::PrepareNoticeGlyphs();
    return 0;
}

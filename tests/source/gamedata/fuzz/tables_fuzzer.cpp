#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "gamedata/adventure/map_data.h"
#include "gamedata/catalog/achievements.h"
#include "gamedata/catalog/aka_name_game_data.h"
#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/catalog/catalog_info_game_data.h"
#include "gamedata/catalog/custom_items.h"
#include "gamedata/catalog/zedizoz_card_table.h"
#include "gamedata/crew/crew_table.h"
#include "gamedata/customize/backgrounds.h"
#include "gamedata/data_table.h"
#include "gamedata/events/blaster_info_game_data.h"
#include "gamedata/events/story_table.h"
#include "gamedata/events/zuda_rozud_table.h"
#include "gamedata/generator/generator_catalogue.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/music/music_panel_table.h"
#include "gamedata/registry.h"
#include "gamedata/rules/titles.h"
#include "gamedata/rules/unlock_conditions.h"
#include "gamedata/text/localized_text.h"
#include "gamedata/text/translations.h"
#include "host/zel/env.h"
#include "host/zel/fs.h"
#include "host/zel/log.h"
#include "platform/math/random.h"

namespace {

/// Every file that the input stands for: the music database and the tables that the game reads at their first use.
constexpr const char* kTablePaths[] = {
    "/vudo/others/music_db.xml",          "/data/others/achievements.xml",
    "/data/others/akaname_unlock.xml",    "/data/others/story.xml",
    "/data/others/adventure.xml",         "/data/others/crew.xml",
    "/data/others/sub_backgrounds.xml",   "/data/others/zedizoz_card.xml",
    "/data/others/translations.xml",      "/data/others/zuda_rozud.xml",
    "/data/others/music_panel.xml",       "/data/others/appeal_card.xml",
    "/data/others/unlock_conditions.xml", "/data/others/unlock_catalog.xml",
    "/data/others/card_generator.xml",    "/data/others/zevuzov_izod.xml",
    "/data/others/localized_text.xml",    "/data/others/chat_stamp.xml",
    "/data/others/chat_stamp.ko.xml",     "/data/others/akaname_parts.xml",
    "/data/others/akaname_parts.ko.xml",
};
/// The soft ids of a Japanese cabinet and a Korean one: the Korean tables are read only by the second.
constexpr const char* kSoftIds[] = {"QXR:J:F:A:2026010100", "QXR:K:F:A:2026010100"};
constexpr const char* kSoftIdPath = "/env/profile/soft_id_code";
/// The charts looked up in the tables of charts: the edges of the slots and a few outside them.
constexpr int kCharts[] = {-1, 0, 4, 5, 6, 100};
/// The ids looked up in each table: the edges of its ranges and a few outside them.
constexpr int kIds[] = {-1, 0, 1, 2, 100, 1000, 3071, 3072, 65535};

/// The seed of the draws of each input: the card generators draw, and their draws depend on nothing before.
constexpr std::uint32_t kDrawSeed = 1;

/// A data tree of the fuzzer's own, made once and removed as the fuzzer ends. It lies in memory: each input writes
/// every table and the records' saves, whose syncs to a disc took a third of an input's time.
void MountData() {
    static const std::filesystem::path root = "/dev/shm/tables-fuzzer-" + std::to_string(getpid());
    static const bool mounted = [] {
        std::filesystem::create_directories(root / "data/others");
        std::filesystem::create_directories(root / "vudo/others");
        zel::MountHostFolders("/", {root.string()}, zel::Access::Writable);
        zel::SetConsoleLogLevel(zel::LogLevel::Fatal);
        // Before the path's own end, which was set up first.
        std::atexit([] { std::filesystem::remove_all(root); });
        return true;
    }();
    (void)mounted;
}

/// Records made afresh from this input's tables, as a cabinet makes them at its start: no player item, chart record,
/// unlock or word that an earlier input left stays, so that each input gives what it gives alone.
void BootRecords() {
    gamedata::DestroyGameDataRegistry();
    gamedata::ForgetDataTables();
    // The tables find their musics in the cabinet's records, as they do in the game.
    CreateGameDataRegistry();
    GetRandomEngine().Seed(kDrawSeed);
}

void ReadMusicDb() {
    CMusicInfoGameData& musics = gamedata::GameData<CMusicInfoGameData>();
    musics.LoadMusicDb();
    for (const MusicInfoEntry* music : musics.GetMusics())
        musics.FindMusic(music->id);
    for (const int id : kIds) {
        musics.FindMusic(id);
        musics.GetMusicByIndex(id);
    }
    musics.UpdateNewestFixedDate();
}

void ReadTables() {
    AchievementInfoTable();
    GetTitleDefinitions();
    ZedizozCardTable();
    gamedata::ListResultIllustrationPackages();
    PawletAdventure::MapTable();
    PawletAdventure::WorldTable();
    gamedata::TranslateText("");
    gamedata::LoadMusicPanelTable();
    for (const int id : kIds) {
        FindAchievementInfo(id);
        gamedata::FindZedizozCard(id);
        gamedata::FindCrewRow(id, id);
        GetSubBgEntry(id);
        gamedata::GetStoryRow(id);
        gamedata::GetStoryStep(id);
        gamedata::GetFirstStoryStep(id);
        PawletAdventure::GetMapData(id);
        PawletAdventure::GetMapMissionList(id);
        PawletAdventure::GetGoalMasu(id);
        GetZudaRozudEntry(id);
        gamedata::GetZudaRozudCourseEntries(id);
        GetPanelMusicEntry(id);
    }
}

void ReadCards() {
    CAppealCardInfoGameData& cards = gamedata::GameData<CAppealCardInfoGameData>();
    cards.LoadDefaultList();
    for (const AppealCardInfo& card : cards.GetDefaultList()) {
        cards.FindCard(card.id);
        for (std::size_t message = 0; message <= AppealCardInfo::kMessageCount; ++message)
            card.GetShownMessage(message);
        card.HasGenre(card.genre);
    }
    for (const int id : kIds)
        cards.FindCard(id);

    CGeneratorTypeInfoData& generators = gamedata::GameData<CGeneratorTypeInfoData>();
    generators.Rebuild();
    for (const GeneratorTypeInfo& generator : generators.GetGenerators()) {
        generators.Find(generator.id);
        generator.GetAvailableDraws(1);
        generator.IsNew();
        int draws[] = {generator.DrawCard(), generator.DrawCard(), generator.DrawCard()};
        generator.MakeDrawsDistinct(draws, draws);
        generator.ReplaceOwnedDraws(draws);
    }
}

void ReadUnlocks() {
    CCatalogInfoGameData& catalog = gamedata::GameData<CCatalogInfoGameData>();
    catalog.Initialize();
    catalog.Reset();
    catalog.UpdateUnlocks();
    ApplyCatalogUnlockConditions(false);
    // Music select asks for the price and the entry of each chart that the catalogue sells.
    for (const int type : gamedata::kSellableCatalogTypes) {
        for (const CatalogEntry& entry : catalog.GetEntries(type)) {
            for (const CatalogItem& item : entry.items) {
                catalog.FindEntryByItem(item.musicId, item.chart);
                catalog.FindEntryForTopChart(item.musicId, item.chart);
                catalog.SumItemPrices(item.musicId, item.chart);
                IsMusicInUnlockFolder(entry.id, item.musicId, item.chart);
            }
        }
    }
    for (const int id : kIds) {
        ApplyCatalogUnlockConditions(true, id);
        IsMusicInUnlockFolder(gamedata::kAnyUnlockFolder, id, gamedata::kNoChart);
        catalog.GetEntries(id);
        for (const int chart : kCharts) {
            IsMusicInUnlockFolder(id, id, chart);
            catalog.FindEntryForTopChart(id, chart);
            catalog.SumItemPrices(id, chart);
        }
    }

    CBlasterInfoGameData& blaster = gamedata::GameData<CBlasterInfoGameData>();
    blaster.Initialize();
    blaster.Reset();
    for (const BlasterEntry& entry : blaster.GetEntries()) {
        GetBlasterEnergy(entry);
        IsBlasterChartUnlocked(entry);
        blaster.FindEntry(static_cast<int>(entry.id));
    }
    for (const int id : kIds)
        blaster.GetEntry(id);
    blaster.SettleEntries();
}

void ReadTexts() {
    for (const int id : kIds) {
        for (const TextLanguage language : {TextLanguage::Japanese, TextLanguage::English, TextLanguage::Korean,
                                            TextLanguage::SimplifiedChinese, TextLanguage::TraditionalChinese})
            GetLocalizedText(static_cast<gamedata::TextId>(id), language);
        gamedata::FormatLocalizedText(static_cast<gamedata::TextId>(id), {id, "text"});
    }
    ChatStampGameData& stamps = gamedata::GameData<ChatStampGameData>();
    stamps.Reset();
    for (const int id : kIds)
        stamps.GetStamp(id);
    CAkaNameGameData& titles = gamedata::GameData<CAkaNameGameData>();
    titles.Reset();
    for (const int id : kIds) {
        titles.GetWord(id);
        titles.IsDefaultPart(id);
    }
}

}  // namespace

/// The entry point for libFuzzer: see scripts/fuzz-tables. Weak, since the folder's test binary holds the
/// settings fuzzer's too. The input is the text of every table file at once.
extern "C" __attribute__((weak)) int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MountData();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const char* path : kTablePaths)
        zel::WriteFile(path, text);
    // An input of odd length is read as a Korean cabinet reads it.
    zel::SetEnvString(kSoftIdPath, kSoftIds[size % 2]);
    BootRecords();
    ReadMusicDb();
    ReadTables();
    ReadCards();
    ReadUnlocks();
    ReadTexts();
    return 0;
}

/*
 * Gathers the package numbers of a play, starts the crew models of its background and loads the
 * packages in list order, on a worker or at once. The list is complete before the loading job
 * starts and is not changed afterwards, so the worker reads it without a lock. An optional
 * preparation runs beside the job, and the whole counts as finished only when both are.
 */
#include "game/world/graphics_job.h"

#include "game/view/background/background_set.h"
#include "gamedata/crew/crew_queries.h"
#include "gamedata/events/zuda_rozud_table.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_background.h"
#include "gamedata/switches/event_params.h"
#include "gamedata/switches/event_switch.h"
#include "host/zel/log.h"
#include "live2d/crew/async_crew_component.h"
#include "platform/config.h"
#include "platform/diagnostics/shutter_log.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/packages/package_loading.h"
#include "ui/credit_packages.h"

namespace Game {
namespace {

constexpr int kExtraEffectsPackage = 339;
constexpr int kKelvancePackages[] = {191, 192};
constexpr int kMegamixPackages[] = {316, 317};
/// Only musics up to this id can have a background of an event's own.
constexpr int kLastSpecialBackgroundMusic = 3071;

// The order here is the order of loading; a background's packages are added behind these.
std::vector<int> ListPackages(bool megamix) {
    std::vector<int> ids;
    const auto add = [&](std::span<const int> more) { ids.insert(ids.end(), more.begin(), more.end()); };
    add(ui::GetPlayPackages());
    if (!IsAppModeQXR())
        ids.push_back(kExtraEffectsPackage);
    add(kKelvancePackages);
    if (megamix)
        add(kMegamixPackages);
    return ids;
}

/// Adds the packages of the chart's background, and gives the crews that it shows. Main thread only.
std::vector<int> AddBackground(const StageGraphics& stage, std::vector<int>& packages) {
    // An unknown music adds no package and shows no crew; the play's own packages still load.
    const MusicInfoEntry* music = FindMusic(stage.musicId);
    if (!music)
        return {};
    // Outside the event, or for a later music, the lookup is skipped and 0 is passed on: music
    // 3072 gets 0 even on an event stage.
    const int special =
        stage.eventStage && stage.musicId <= kLastSpecialBackgroundMusic ? FindZudaRozudEntryByMusic(stage.musicId) : 0;
    const BackgroundSet background =
        ChooseBackground(GetMusicBgNo(*music), GetSpecialBackgroundId(static_cast<std::uint32_t>(stage.musicId),
                                                                      static_cast<std::uint32_t>(stage.chart),
                                                                      static_cast<std::uint32_t>(special)));
    // The main picture and each layer may lack a package, and the marker for none must not reach
    // the loader.
    if (background.main.package != kNoBackgroundPackage)
        packages.push_back(background.main.package);
    for (const BackgroundLayerDesc& layer : background.layers) {
        if (layer.package != kNoBackgroundPackage)
            packages.push_back(layer.package);
    }
    packages.insert(packages.end(), background.extraPackages.begin(), background.extraPackages.end());
    std::vector<int> crews;
    for (const BackgroundCrewDesc& crew : background.crews)
        crews.push_back(crew.crewId);
    return crews;
}

/// The models load in the background on their own; which ones a crew has is the player's record's to say.
CrewComponents StartCrews(const std::vector<int>& crewIds, framework::SceneId owner) {
    CrewComponents crews;
    for (const int crew : crewIds) {
        // The second list overrides the first: a crew named in both is still shown.
        const bool disabled = EventParamContains(EventSwitchId::CHARACTER_DISABLE, crew) &&
                              !EventParamContains(EventSwitchId::CHARACTER_IGNORE_DISABLE, crew);
        if (disabled || GetCrewModelInfo(crew).empty())
            continue;
        auto component = CreateLive2DAsyncCrewComponent();
        // The map gets an entry only for a crew whose component took it, so no list in it is
        // empty. A crew listed twice gets two components.
        if (component->SetCrew(static_cast<std::uint32_t>(crew),
                               static_cast<std::uint32_t>(framework::ToNumber(owner))))
            crews[crew].push_back(std::move(component));
    }
    return crews;
}

}  // namespace

// The order of the members matters. AddBackground appends to m_packageIds while m_crews is
// initialised, and m_job starts Load as it is made, so both must come before it. On destruction
// m_job waits for Load before the list it reads is gone.
GraphicsJob::GraphicsJob(bool asynchronous, bool megamix, framework::SceneId owner, std::optional<StageGraphics> stage,
                         std::function<void()> prepare)
    : m_packageIds(ListPackages(megamix)),
      m_crews(StartCrews(stage && !megamix ? AddBackground(*stage, m_packageIds) : std::vector<int>(), owner)),
      m_job(
          "GraphicResourceLoader", [this, owner] { return Load(owner); }, asynchronous) {
    if (prepare) {
        // Begins after m_job is made: a synchronous job has then loaded everything, while an
        // asynchronous one may still be running.
        m_preparer = std::make_unique<ZelX::Threading::ZelBackgroundWorkerThreadPool>();
        m_prepared = m_preparer->Post(std::move(prepare));
    }
}

bool GraphicsJob::Load(framework::SceneId owner) const {
    // One failure makes the result false but does not end the loop, so the remaining packages
    // still load.
    bool complete = true;
    for (const int id : m_packageIds) {
        if (!GraphicUtility::LoadIfs(id, qz2d::kIfsGroupScene, false, framework::ToNumber(owner))) {
            zel_log_warning("GraphicResourceLoader", "Failed to load %s", GetIfsResourceName(id));
            complete = false;
        }
        ShutterLog::Printf("pid:%d", id);
    }
    return complete;
}

}  // namespace Game

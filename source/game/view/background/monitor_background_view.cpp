/*
 * Shows the jackets of a play's tracks on a fixed set of panels that the chart's monitor events
 * move. A transition number selects both a label and a kind: entering takes a free panel for the
 * track, moving plays a label on the panel it holds, and leaving plays the label and gives the
 * panel back. The jackets are read ahead at construction, and each read is let go once its track
 * has entered. The label table and the classification share the same numbering and must change
 * together.
 */
#include "game/view/background/monitor_background_view.h"

#include <array>
#include <deque>
#include <map>
#include <utility>

#include "assets/pictures/jacket_loader.h"
#include "game/core/events/chart_events.h"
#include "host/zel/log.h"
#include "platform/graphics/texture_file.h"
#include "qz2d/layers/layer.h"
#include "qz2d/packages/package_loading.h"

namespace Game {
namespace {

constexpr int kMonitorPackage = 227;
// At most this many tracks can hold a panel at once; one more that enters is logged and skipped.
constexpr std::size_t kPanelCount = 4;
constexpr char kPanelSymbol[] = "ap_monitor";
constexpr QZ2D::Point kPanelPosition{0, -450};
constexpr std::string_view kJacketClips[] = {"jacket_usr/jacket_1_usr", "jacket_usr/jacket_2_usr"};
constexpr char kLogCategory[] = "ZarevadeBgView";

// The index is the chart's transition number, so the order is fixed: 4 is "r_out_r_double", which
// enters, and 14 is "r_double_r_out", which leaves. An insertion would shift the numbers that
// ClassifyMonitorTransition tests.
constexpr std::array<std::string_view, 33> kLabels = {"non",
                                                      "solo",
                                                      "r_double",
                                                      "l_double",
                                                      "r_out_r_double",
                                                      "l_out_l_double",
                                                      "u_out_solo",
                                                      "u_out_solo_k",
                                                      "u_out_r_double",
                                                      "u_out_l_double",
                                                      "solo_r_double",
                                                      "solo_l_double",
                                                      "r_double_solo",
                                                      "l_double_solo",
                                                      "r_double_r_out",
                                                      "l_double_l_out",
                                                      "r_out_solo",
                                                      "l_out_solo",
                                                      "solo_u_out",
                                                      "solo_r_out",
                                                      "solo_l_out",
                                                      "l_double_l_big",
                                                      "l_big",
                                                      "l_big_l_double",
                                                      "l_double_l_small",
                                                      "l_small",
                                                      "l_small_l_double",
                                                      "r_double_r_big",
                                                      "r_big",
                                                      "r_big_r_double",
                                                      "r_double_r_small",
                                                      "r_small",
                                                      "r_small_r_double"};

using Panel = std::shared_ptr<QZ2D::CLayer>;
using JacketKey = std::pair<std::uint32_t, std::uint32_t>;

// Tracks with the same music and difficulty share one key, and so one read-ahead.
JacketKey KeyOf(const BackgroundTrack& track) {
    return {track.musicId, track.difficulty};
}

int AsInt(std::uint32_t value) {
    return static_cast<int>(value);
}

// Between events each panel lies either in m_free or in m_assigned, never in both; Enter and Move
// keep this by pairing each insertion with a removal.
class GameZarevadeBgView final : public IChartListener {
public:
    GameZarevadeBgView(std::uint32_t priority, std::vector<BackgroundTrack> tracks)
        : m_package(GraphicUtility::LoadIfs(kMonitorPackage)), m_tracks(std::move(tracks)) {
        // Without the package there are no panels and no reads: entering then finds m_free empty
        // and logs, and the other transitions find no assigned panel.
        if (!m_package)
            return;
        for (std::size_t i = 0; i < kPanelCount; ++i) {
            auto panel = std::make_shared<QZ2D::CLayer>();
            panel->Create(m_package, kPanelSymbol, priority);
            panel->SetPosition(kPanelPosition);
            m_free.push_back(std::move(panel));
        }
        ReadJacketsAhead();
    }

    // Panels still on show are in m_assigned and the rest in m_free, so both must be walked to
    // destroy them all.
    ~GameZarevadeBgView() override {
        for (const Panel& panel : m_free)
            panel->Destroy();
        for (const auto& [track, panel] : m_assigned)
            panel->Destroy();
    }

    void Update() override {}

    void Process(const std::vector<FumenEvent>& events) override {
        // The order of the list counts: with all panels taken, a track that leaves earlier in the
        // list frees its panel for one that enters later in it.
        for (const FumenEvent& event : events)
            if (const auto* move = event.As<Event::MonitorMove>())
                Move(move->monitor, move->transition);
    }

private:
    /// A track's panel shows its jacket from the frame that the track enters: each is read on the background worker
    /// now, so that that frame of the play decodes none.
    void ReadJacketsAhead() {
        CIndividualJacketLoader& loader = CIndividualJacketLoader::GetInstance();
        for (const BackgroundTrack& track : m_tracks) {
            // A jacket that the loader already holds needs no read.
            if (loader.HasJacket(AsInt(track.musicId), AsInt(track.difficulty), assets::JacketSize::Big))
                continue;
            // A repeated key is not added again, so a song listed twice starts one read.
            const auto [ahead, added] = m_jacketsAhead.try_emplace(KeyOf(track));
            if (added)
                ahead->second.Start(
                    GetJacketPath(AsInt(track.musicId), AsInt(track.difficulty), assets::JacketSize::Big),
                    platform::TextureAlpha::Ignored);
        }
    }

    void Move(std::int32_t track, std::int32_t transition) {
        const std::string_view label = GetMonitorTransitionLabel(transition);
        const auto assigned = m_assigned.find(track);
        switch (ClassifyMonitorTransition(transition)) {
            case MonitorTransition::Ignored: break;
            case MonitorTransition::Enter: Enter(track, label); break;
            case MonitorTransition::Move:
                // A track without a panel, because it never entered or was turned away, is passed
                // over; the same holds for leaving.
                if (assigned != m_assigned.end())
                    assigned->second->SetFrameLabel(label, true, true);
                break;
            case MonitorTransition::Leave:
                if (assigned != m_assigned.end()) {
                    assigned->second->SetFrameLabel(label, true, true);
                    // The panel goes to the back of the queue while its leaving label has just
                    // begun, and Enter takes from the front. The panel that left longest ago is
                    // thus reused first, which gives the leaving one the most time to play out.
                    // The push must precede the erase, which ends the map entry that holds the
                    // panel.
                    m_free.push_back(std::move(assigned->second));
                    m_assigned.erase(assigned);
                }
                break;
        }
    }

    void Enter(std::int32_t track, std::string_view label) {
        const auto assigned = m_assigned.find(track);
        // A track that holds a panel already needs no free one.
        if (assigned == m_assigned.end() && m_free.empty()) {
            zel_log_warning(kLogCategory, "背景パネル数不足……？");
            return;
        }
        // The index comes from the chart, so it is checked before a panel is touched: a bad one
        // leaves both containers as they were.
        if (track < 0 || static_cast<std::size_t>(track) >= m_tracks.size()) {
            zel_log_warning(kLogCategory, "対応不能なインデックス(曲がない……)");
            return;
        }
        // This is a copy of the shared pointer, so the panel stays alive through pop_front below.
        // A track that enters again keeps its panel and merely replays a label.
        const Panel panel = assigned != m_assigned.end() ? assigned->second : m_free.front();
        panel->SetFrameLabel(label, true, true);
        const BackgroundTrack& chart = m_tracks[static_cast<std::size_t>(track)];
        const qz2d::VemTexturePtr jacket = CIndividualJacketLoader::GetInstance().GetJacket(
            AsInt(chart.musicId), AsInt(chart.difficulty), assets::JacketSize::Big);
        // Comes after GetJacket, so the read-ahead is still held while the jacket is fetched. On a
        // second entry there is no entry left and this does nothing.
        m_jacketsAhead.erase(KeyOf(chart));
        // Both clips get the same picture, so the jacket shows whichever of them a label uses.
        for (const std::string_view clip : kJacketClips)
            panel->SetTextureOfClips(clip, jacket->GetBitmapInfo());
        // Only a newly taken panel changes hands; popping for a track that already had one would
        // lose a free panel.
        if (assigned == m_assigned.end()) {
            m_assigned.emplace(track, panel);
            m_free.pop_front();
        }
    }

    // A bare pointer from the package loading, which this class does not release.
    const QZ2D::CFileData* m_package;
    std::vector<BackgroundTrack> m_tracks;
    // Keyed by the track's index in m_tracks, not by its music id, so the same song can hold two
    // panels.
    std::map<std::int32_t, Panel> m_assigned;
    std::deque<Panel> m_free;
    std::map<JacketKey, platform::TextureReadAhead> m_jacketsAhead;
};

}  // namespace

// The view points into the static table, so it stays valid for the whole run.
std::string_view GetMonitorTransitionLabel(std::int32_t transition) {
    return transition >= 0 && static_cast<std::size_t>(transition) < kLabels.size()
               ? kLabels[static_cast<std::size_t>(transition)]
               : std::string_view();
}

// The entering and leaving numbers lie inside 1 to 32, so they must be tested before that wide
// range. Thus 9 enters, 10 moves, 18 leaves, and -1 and 33 are ignored.
MonitorTransition ClassifyMonitorTransition(std::int32_t transition) {
    if (transition >= 4 && transition <= 9)
        return MonitorTransition::Enter;
    if (transition == 14 || transition == 15 || (transition >= 18 && transition <= 20))
        return MonitorTransition::Leave;
    if (transition >= 1 && transition <= 32)
        return MonitorTransition::Move;
    // Number 0 ends here too: it has the label "non", but the view never plays it.
    return MonitorTransition::Ignored;
}

std::shared_ptr<IChartListener> MakeGameZarevadeBgView(std::uint32_t priority, std::vector<BackgroundTrack> tracks) {
    return std::make_shared<GameZarevadeBgView>(priority, std::move(tracks));
}

}  // namespace Game

/*
 * Shows two overlays: a panel with a song's title, artist and jacket, and a tutorial animation
 * that starts when the play position moves. Both find or load their packages first and then make a
 * layer from them. The panel is kept going by Update, while the tutorial ignores Update and is
 * driven by the positions that Process receives. The width limit for scrolling texts is worked out
 * here too and is open to other HUD code.
 */
#include <cmath>

#include "assets/pictures/texture_managers.h"
#include "game/core/events/chart_events.h"
#include "game/core/events/play_events.h"
#include "game/view/hud/hud_common.h"
#include "game/view/hud/hud_views.h"
#include "platform/math/numbers.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/packages/file_data.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/packages/package_loading.h"
#include "qz2d/types.h"

namespace Game {
namespace {

using Hud::SharedLayer;

constexpr int kRecommendPackage = 26;
constexpr int kTutorialPackage = 12;
constexpr int kTutorialTextPackage = 13;
constexpr int kDefaultTextWidth = 420;
constexpr std::string_view kTextStyle = "[f:12][c:FFFFFFFF][dsc:33666666:88666666][ds:2][sz:22]";

// Looks among the loaded packages first, so that a second view does not load the same one again.
// The views keep the pointer but do not unload the package when they go.
QZ2D::CFileData* FindOrLoad(int package) {
    QZ2D::CFileData* loaded = QZ2D::FindFileData(GetIfsResourceName(package));
    return loaded ? loaded : GraphicUtility::LoadIfs(package);
}

SharedLayer MakeOverlayLayer(int package, std::string_view symbol, std::int32_t priority) {
    SharedLayer layer = Field::MakeLayer(package, symbol, static_cast<QZ2D::Priority>(priority));
    layer->SetEffectFilter(QZ2D::kSmoothFilter);
    return layer;
}

class DemoRecommendView final : public IGameComponent {
public:
    DemoRecommendView(const RecommendInfo& info, std::int32_t priority)
        : m_info(info),
          m_package(FindOrLoad(kRecommendPackage)),
          m_layer(MakeOverlayLayer(kRecommendPackage, "play_now", priority)) {
        m_layer->SetPlayRate(0);
        m_layer->SetVisible(false);
        SetUpText(m_title, "title_usr", info.title, priority);
        SetUpText(m_artist, "artist_usr", info.artist, priority);
    }

    void Update() override {
        // The constructor leaves the layer hidden with a rate of 0, so this is what sets it going.
        // While the layer is shown the block is skipped and the animation is not restarted.
        if (!m_layer->IsShown()) {
            m_layer->SetPlayRate(1);
            m_layer->Play(true);
        }
        m_title.Update();
        m_artist.Update();
        // Fetched every frame, so the clip follows whatever the manager has for this chart at the
        // time.
        const VEM_BITMAP_INFO jacket = ThreadedTextureLoader::GetJacketTextureManager().GetJacketTexture(
            m_info.musicId, m_info.chart, assets::JacketSize::Big);
        m_layer->SetTextureOfClips("jk_usr", jacket);
    }

    void Draw() override {
        m_title.Draw();
        m_artist.Draw();
    }

private:
    void SetUpText(CULKazariFontMcOff& text, std::string_view clip, const std::string& value, std::int32_t priority) {
        text.SetupOnClip(m_layer.get(), clip, static_cast<QZ2D::Priority>(priority));
        text.SetText(std::string(kTextStyle) + value);
        // The limit comes from the clip that the text sits on; a missing clip gives 420.
        text.SetMarquee(qz2d::Marquee{.boxWidth = Hud::GetTextWidthLimit(m_layer->GetMovieClip(clip))});
    }

    RecommendInfo m_info;
    // Must stay above m_layer: members are set up in this order, and the layer is made from the
    // package. The texts stand below the layer they are attached to, so they are destroyed before
    // it.
    QZ2D::CFileData* m_package;
    SharedLayer m_layer;
    CULKazariFontMcOff m_title;
    CULKazariFontMcOff m_artist;
};

class DemoTutorialView final : public IDemoTutorialView {
public:
    explicit DemoTutorialView(std::int32_t priority)
        : m_package(FindOrLoad(kTutorialPackage)),
          m_textPackage(FindOrLoad(kTutorialTextPackage)),
          m_layer(MakeOverlayLayer(kTutorialTextPackage, "tutorial_eigyo", priority)) {
        m_layer->SetPlayRate(0);
        m_layer->SetVisible(true);
    }

    void Update() override {}

    void Process(const std::vector<FumenEvent>& events) override {
        for (const FumenEvent& event : events) {
            const auto* position = event.As<Event::PlayPosition>();
            if (!position)
                continue;
            // A position that stands still starts nothing, so a finished tutorial stays finished
            // while the time is held. With times 0, 0 and 1.5 the third one starts it, as
            // m_lastTime begins at 0.
            if (!platform::NearlyEqual(position->time, m_lastTime) && !IsPlaying())
                PlayFromTheStart();
            m_lastTime = position->time;
        }
    }

    // Either one standing still counts as stopped, which lets the next change of position start
    // the tutorial again.
    bool IsPlaying() const override { return m_layer->IsPlaying() && m_layer->RootClip().IsPlaying(); }

private:
    void PlayFromTheStart() {
        // Goes back to frame 0 only if the root clip itself has stopped. If just the layer had
        // stopped, the clip's frame is not reset here.
        if (!m_layer->RootClip().IsPlaying())
            m_layer->RootClip().SetFrame(0, true, true);
        m_layer->Play(true);
    }

    float m_lastTime = 0;
    QZ2D::CFileData* m_package;
    QZ2D::CFileData* m_textPackage;
    SharedLayer m_layer;
};

}  // namespace

int Hud::GetTextWidthLimit(const QZ2D::CMovieClip* clip) {
    if (!clip)
        return kDefaultTextWidth;
    // The clip's scale is divided out to get a width in unscaled units: a clip 300 wide at a scale
    // of 0.5 allows 600.
    const float scale = GraphicUtility::GetClipScaleX(clip);
    // The negated test catches NaN as well as zero and negative scales. An infinite scale would
    // pass it and give a limit of 0, hence the second test.
    if (!(scale > 0) || !std::isfinite(scale))
        return kDefaultTextWidth;
    return static_cast<int>(static_cast<float>(clip->GetWidth()) / scale);
}

std::shared_ptr<IGameComponent> MakeDemoRecommendView(const RecommendInfo& info, std::int32_t priority) {
    return std::make_shared<DemoRecommendView>(info, priority);
}

std::shared_ptr<IDemoTutorialView> MakeDemoTutorialView(std::int32_t priority) {
    return std::make_shared<DemoTutorialView>(priority);
}

}  // namespace Game

/*
 * Shows the control panel as one frame layer and eight part layers, and moves them together with
 * the field. The pictures for every design the chart may call up are loaded in the constructor, or
 * taken from a set that ReadFramePictures has read beforehand; both must choose their keys alike.
 * During play, events swap the design or start a knob notice, and Update turns button and knob
 * state into animation labels. A label is entered only when the layer does not show it yet, so a
 * running animation is not started over.
 */
#include <array>
#include <map>
#include <string>
#include <utility>

#include "assets/pictures/loose_pictures.h"
#include "framework/frame_time.h"
#include "game/core/context_records.h"
#include "game/core/events/chart_events.h"
#include "game/core/events/play_events.h"
#include "game/core/input/game_input.h"
#include "game/core/input/knob_cursor_interface.h"
#include "game/view/field/field_layers.h"
#include "game/view/field/field_views.h"
#include "game/view/field/layout.h"
#include "game/view/field/screen_cover.h"
#include "game/view/pseudo3d/scene_renderer.h"
#include "gamedata/catalog/custom_items.h"
#include "gamedata/registry.h"
#include "qz2d/textures/vem_texture.h"

namespace Game {
namespace {

using namespace Field;

/// The six buttons in the order of their lanes, then the two knobs.
constexpr std::array kPartNames = {"io_button1", "io_button2", "io_button3",  "io_button4",
                                   "io_long1",   "io_long2",   "io_vol_left", "io_vol_right"};
constexpr QZ2D::Point kPartPivot{600, 110};
constexpr float kSlidePerDegree = 14;
constexpr float kWobbleFactor = 0.8f;
constexpr int kStandardItem = 0;
constexpr char kPictureClip[] = "qorvan_vip_usr";

struct Design {
    // ShowTexture reads the bitmap through this pointer, so a design must have its texture before
    // it is shown.
    qz2d::VemTexturePtr texture;
    std::string suffix = kDefaultIoSuffix;
};

// No item stays an empty key, which is a key in its own right and not the standard item 0.
StampKey ToItem(std::optional<std::uint32_t> item) {
    return item ? StampKey(static_cast<int>(*item)) : std::nullopt;
}

/// The player's own frame when the catalogue knows it, else the standard one; under that key they are read.
StampKey OwnPictureItem(const FrameChoice& frames) {
    // LoadDesigns makes the same choice between own and standard item. If the two differed,
    // PictureOf would miss what was read ahead and load the picture again.
    return gamedata::GameData<CustomQorvanInfoGameData>().GetInfo(frames.item) ? frames.item : StampKey(kStandardItem);
}

/// What was read ahead of the item's picture, else the picture as read now.
qz2d::VemTexturePtr PictureOf(const FrameChoice& frames, StampKey item) {
    if (frames.pictures) {
        // A found entry is returned as it stands, even if its pointer is null; only a missing key
        // leads to a load.
        if (const auto found = frames.pictures->byItem.find(item); found != frames.pictures->byItem.end())
            return found->second;
    }
    return LoadQorvanFrameTextureByItem(item);
}

/// The picture of the control panel under the judgement line, whose buttons and knobs light up as they are played.
class GameQorvanFrameView final : public IChartListener {
public:
    GameQorvanFrameView(ScenePtr scene, FieldAngles angles, std::shared_ptr<const IGameInput> buttons,
                        std::shared_ptr<const GameInputTumamiPair> knobs, const FrameChoice& frames,
                        std::shared_ptr<ScreenCover> cover, QZ2D::Priority framePriority, QZ2D::Priority partPriority)
        : m_scene(std::move(scene)),
          m_angles(std::move(angles)),
          m_buttons(std::move(buttons)),
          m_knobs(std::move(knobs)),
          m_cover(std::move(cover)),
          m_frame(MakeLayer(kFramePackage, "io", framePriority)) {
        // The panel's picture is opaque, and its layer adds nothing to it but the smooth filter, so it hides what
        // lies under it.
        if (const QZ2D::CMovieClip* picture = m_frame->GetMovieClip(kPictureClip); picture && m_cover)
            m_cover->Follow(picture->Id());
        // The clip is hidden once here and not shown again by this class.
        m_frame->SetClipVisible("qorvan_hantei_usr", false);
        m_frame->SetDrawFlagsB(2);
        m_frame->SetEffectFilter(QZ2D::kSmoothFilter);
        m_frame->SetPivot(kFramePivot.x, kFramePivot.y);
        for (std::size_t i = 0; i < m_parts.size(); ++i) {
            m_parts[i] = MakeLayer(kFramePackage, kPartNames[i], partPriority);
            m_parts[i]->SetEffectFilter(QZ2D::kSmoothFilter);
            m_parts[i]->SetPivot(kPartPivot.x, kPartPivot.y);
        }
        // Has to come last, since it shows a design and so needs the frame and all parts to exist.
        LoadDesigns(frames);
    }

    ~GameQorvanFrameView() override {
        // The cover is shared and may outlive this view. It is released here, while m_frame and
        // its clip still exist, so that it does not go on following a clip that is gone.
        if (m_cover)
            m_cover->Follow(vem::ClipId::Unbound);
    }

    void Update() override {
        // Without buttons the loop does not run, and the six parts keep the label they have.
        for (std::int32_t lane = kLaneBtA; m_buttons && lane <= kLaneFxR; ++lane) {
            QZ2D::CLayer& part = *m_parts[lane - kLaneBtA];
            const bool held = m_buttons->IsButtonActive(lane);
            if (held != part.IsPastLabel("btn_hit"))
                EnterLabel(part, held ? "btn_hit" : "btn_nor");
        }
        UpdateKnob(kSideLeft);
        UpdateKnob(kSideRight);

        // The frame and all parts get the same placement in each update, which keeps the buttons
        // and knobs in their places on the panel.
        Place(*m_frame);
        for (const SharedLayer& part : m_parts)
            Place(*part);
    }

    void Process(const std::vector<FumenEvent>& events) override {
        for (const FumenEvent& event : events) {
            if (const auto* change = event.As<Event::FrameDesign>()) {
                if (change->useOwnFrame)
                    Show(m_own);
                else if (const auto found = m_designs.find(change->frameId); found != m_designs.end())
                    Show(found->second);
            } else if (const auto* notice = event.As<Event::LaserNotice>(); notice && IsSide(notice->side)) {
                QZ2D::CLayer& part = KnobPart(notice->side);
                // The timer is started in any case, but the label is left alone while the knob
                // shows a hit.
                if (m_notices[SideIndex(notice->side)].Start(notice->duration) && !part.IsPastLabel("vol_hit_in"))
                    EnterLabel(part, "vol_notice");
            } else if (event.As<Event::ChartReset>()) {
                Show(m_own);
            }
        }
    }

private:
    // The knob parts follow the six button parts: left is m_parts[6], right is m_parts[7].
    QZ2D::CLayer& KnobPart(std::int32_t side) const { return *m_parts[kLaneCount + SideIndex(side)]; }

    /// All that may show during the play is read now.
    void LoadDesigns(const FrameChoice& frames) {
        const auto& catalogue = gamedata::GameData<CustomQorvanInfoGameData>();
        if (frames.specialStyle) {
            // A special style replaces only the panel's picture. The parts are not touched, and
            // m_own keeps the default suffix for a later Show.
            m_own.texture = frames.pictures && frames.pictures->special ? frames.pictures->special
                                                                        : LoadQorvanFrameTexture(*frames.specialStyle);
            ShowTexture(m_own);
        } else if (const auto own = catalogue.GetInfo(frames.item)) {
            m_own.texture = PictureOf(frames, frames.item);
            if (!own->io_type_suffix.empty())
                m_own.suffix = own->io_type_suffix;
            Show(m_own);
        } else {
            // The standard picture is only stored here. It comes on show when an event asks for
            // the own frame or the chart is reset.
            m_own.texture = PictureOf(frames, kStandardItem);
        }
        for (const auto& item : frames.chartItems) {
            // Items that the catalogue does not know get no entry, so a FrameDesign event that
            // names one changes nothing.
            if (const auto design = catalogue.GetInfo(item))
                m_designs[item] = {PictureOf(frames, ToItem(item)), design->io_type_suffix};
        }
    }

    void ShowTexture(const Design& design) {
        m_frame->SetTextureOfClips(kPictureClip, design.texture->GetBitmapInfo());
    }

    /// A part that the design lacks is hidden.
    void Show(const Design& design) {
        ShowTexture(design);
        // With an empty suffix only the panel's picture changes, and the parts stay as the last
        // design left them.
        for (std::size_t i = 0; i < m_parts.size() && !design.suffix.empty(); ++i) {
            const std::string name = kPartNames[i];
            // For the first long button the clip is "io_long1_usr" and the symbol "io_long1_" plus
            // the suffix. The result of SetSymbol decides whether the clip is visible.
            if (QZ2D::CMovieClip* clip = m_parts[i]->GetMovieClip(name + "_usr"))
                clip->SetVisible(clip->SetSymbol(name + "_" + design.suffix));
        }
    }

    void UpdateKnob(std::int32_t side) {
        QZ2D::CLayer& part = KnobPart(side);
        NoticeTimer& notice = m_notices[SideIndex(side)];
        if (const IGameInputTumamiCursor* cursor = m_knobs ? m_knobs->Find(side) : nullptr) {
            const bool active = !cursor->GetOnLaserTimes().empty();
            const bool showsHit = part.IsPastLabel("vol_hit_in");
            // An active laser is looked at first, so it takes the knob over from a notice. The
            // knob goes back to normal from a hit only when neither laser nor notice is left.
            if (active && !showsHit)
                EnterLabel(part, "vol_hit_in");
            else if (notice.IsRunning() && !part.IsPastLabel("vol_notice"))
                EnterLabel(part, "vol_notice");
            else if (!notice.IsRunning() && !active && showsHit)
                EnterLabel(part, "vol_nor");
        }
        // Stands outside the cursor test, so a notice also runs out when there are no knobs. It
        // comes after the choice of label, which therefore still sees the timer as it was before
        // this frame.
        if (notice.Advance(framework::GetMeasuredFrameSeconds()) && part.IsPastLabel("vol_notice"))
            EnterLabel(part, "vol_nor");
    }

    void Place(QZ2D::CLayer& layer) const {
        const float tilt = m_angles.screen->tiltAngle;
        // The slide grows with the tilt: 2 degrees move the layer by 28.
        HangFromField(layer, *m_scene->GetEngine(), tilt, tilt * kSlidePerDegree,
                      m_angles.effect->wobble * kWobbleFactor);
        layer.SetScale(m_angles.effect->scaleB);
    }

    ScenePtr m_scene;
    FieldAngles m_angles;
    std::shared_ptr<const IGameInput> m_buttons;
    std::shared_ptr<const GameInputTumamiPair> m_knobs;
    std::shared_ptr<ScreenCover> m_cover;
    Design m_own;
    std::map<std::optional<std::uint32_t>, Design> m_designs;
    SharedLayer m_frame;
    std::array<SharedLayer, kPartNames.size()> m_parts;
    std::array<NoticeTimer, kSideCount> m_notices;
};

}  // namespace

std::optional<int> GetSpecialFrameStyle(int musicId) {
    constexpr int kAprilFoolMusic = 1751, kAprilFoolStyle = 0;
    // Style 0 is a valid result, so callers must test whether there is a value, not whether it is
    // zero.
    return musicId == kAprilFoolMusic ? std::optional(kAprilFoolStyle) : std::nullopt;
}

std::shared_ptr<const FramePictures> ReadFramePictures(const FrameChoice& frames) {
    auto pictures = std::make_shared<FramePictures>();
    // With a special style the player's own item is not read, since LoadDesigns does not ask for
    // it then.
    if (frames.specialStyle)
        pictures->special = LoadQorvanFrameTexture(*frames.specialStyle);
    else
        pictures->byItem[OwnPictureItem(frames)] = LoadQorvanFrameTextureByItem(OwnPictureItem(frames));
    const auto& catalogue = gamedata::GameData<CustomQorvanInfoGameData>();
    for (const auto& item : frames.chartItems) {
        // The test for the key keeps an item that occurs twice, or that is also the player's own,
        // from being loaded again.
        if (catalogue.GetInfo(item) && !pictures->byItem.contains(ToItem(item)))
            pictures->byItem[ToItem(item)] = LoadQorvanFrameTextureByItem(ToItem(item));
    }
    return pictures;
}

std::shared_ptr<IChartListener> MakeGameQorvanFrameView(ScenePtr scene, FieldAngles angles,
                                                        std::shared_ptr<const IGameInput> buttons,
                                                        std::shared_ptr<const GameInputTumamiPair> knobs,
                                                        const FrameChoice& frames, std::shared_ptr<ScreenCover> cover,
                                                        QZ2D::Priority framePriority, QZ2D::Priority partPriority) {
    return std::make_shared<GameQorvanFrameView>(std::move(scene), std::move(angles), std::move(buttons),
                                                 std::move(knobs), frames, std::move(cover), framePriority,
                                                 partPriority);
}

}  // namespace Game

/*
 * Lights one lane: a beam that answers the button or the judgement, and an effect that runs while
 * a note is held. A frame goes through Update, Draw and React in that order. Update turns the
 * button's state into a step, which Draw uses to decide whether the beam is shown and React uses
 * to move its timeline. Either picture may be missing, so its content is checked before use.
 */
#include "game/view/field/lane_light.h"

#include "game/core/input/game_input.h"
#include "game/view/field/layout.h"
#include "game/view/pseudo3d/engine.h"
#include "game/view/pseudo3d/scene_renderer.h"
#include "qz2d/packages/package_catalogue.h"

namespace Game::Field {
namespace {

using Graphics::Pseudo3d::Pseudo3dVemBufferedLayer;

constexpr int kBeamPriority = 44;
constexpr int kOverNotesPriority = 31;
constexpr float kBeamZ = -0.1f;

struct LaneRow {
    float center;
    int column;  ///< of the beam symbols, which are as wide as all four BT lanes
    const char* beam;
};
// Indexed by the lane number less kLaneBtA: the four BT lanes first, then the two FX lanes, which
// borrow the beams of the inner columns.
constexpr LaneRow kLanes[kLaneCount] = {{-0.265f, 1, "beam_01"}, {-0.09f, 2, "beam_02"},  {0.09f, 3, "beam_03"},
                                        {0.265f, 4, "beam_04"},  {-0.175f, 2, "beam_02"}, {0.18f, 3, "beam_03"}};

struct KindRow {
    Graphics::Vector3 beamScale;
    float beamAlpha;
    const char* hold;
    int holdPriority;
    float holdZ;
    Graphics::Vector3 holdScale;
};
constexpr KindRow kBtKind{{0.175f, 1, 1}, 0.45f, "ef_BT_long", 35, -0.045f, {0.145f, 1, 0.15f}};
constexpr KindRow kFxKind{{0.35f, 1, 0.5f}, 0.4f, "ef_FX_long", 37, -0.09f, {0.35f, 1, 0.3f}};

const KindRow& KindOf(std::int32_t lane) {
    return IsFxLane(lane) ? kFxKind : kBtKind;
}

CVemRenderBuffer::Item CreateBeam(CVemRenderBuffer& buffer, const LaneRow& row) {
    constexpr int kColumnPitch = 135, kLeftEdge = 21, kRightEdge = 655, kShrink = 4;
    // The offsets narrow the wide symbol to the row's column, in units of the shrunken picture.
    // Column 1 gives -28 and -130, column 4 gives -129 and -28; the division drops the fraction.
    const int left = (kLeftEdge - kColumnPitch * row.column) / kShrink;
    const int right = (kColumnPitch * row.column - kRightEdge) / kShrink;
    return buffer.CreateLayer(kLanePackage, row.beam, kBeamPriority, 1.0f / kShrink, 1.0f / kShrink, 0, left, 0, right);
}

CVemRenderBuffer::Item CreateHoldEffect(CVemRenderBuffer& buffer, const KindRow& kind) {
    // The extra effects are optional: without their package the lane has a beam but no hold
    // effect.
    if (!FindIfsFileData(kExtraEffectPackage))
        return nullptr;
    return buffer.CreateLayer(kExtraEffectPackage, kind.hold, kind.holdPriority, 0.5f, 0.5f);
}

const char* BeamLabel(JudgeType hit, bool showSCritical) {
    // A critical hold never counts as an S-critical here. Whatever is neither critical nor near
    // gets the damage beam, and so does a press that hit nothing.
    if (showSCritical && IsSCritical(hit) && hit != JudgeType::CriticalHold)
        return "beam_s_critical";
    return IsCritical(hit) ? "beam_critical" : IsNear(hit) ? "beam_near" : "beam_damage";
}

/// A timeline that rests has faded out, and an empty quad of this size is dear in software.
bool IsRunning(const Pseudo3dVemBufferedLayer& light) {
    return light.GetContent() && light.GetContent()->RootClip().IsPlaying();
}

/// A BT lane's light shows twice: among the notes, and again added over them.
void DrawLight(Pseudo3dVemBufferedLayer& light, bool fx, int priority, int btBlendMode) {
    // The second pass leaves its own priority, blend mode and filter on the light, so the first
    // must set all three again.
    light.SetPriority(priority);
    light.SetBlendMode(fx ? QZ2D::kBlendLighten : btBlendMode);
    light.SetMipmapFilter(false);
    light.Draw();
    if (fx)
        return;
    light.SetPriority(kOverNotesPriority);
    light.SetBlendMode(QZ2D::kBlendAdd);
    light.SetMipmapFilter(true);
    light.Draw();
}

}  // namespace

LaneLight::LaneLight(GameSceneRenderer& scene, std::int32_t lane)
    : m_lane(lane),
      m_beam(scene.GetWorld().GetLaneSpace(), scene.GetEngine(),
             CreateBeam(scene.GetRenderBuffer(), kLanes[lane - kLaneBtA])),
      m_holdEffect(scene.GetWorld().GetLaneSpace(), scene.GetEngine(),
                   CreateHoldEffect(scene.GetRenderBuffer(), KindOf(lane))) {
    const KindRow& kind = KindOf(lane);
    // These are the priorities that Draw uses, announced to the engine ahead of the first light.
    for (const int priority : {kBeamPriority, kOverNotesPriority, kind.holdPriority}) {
        if (scene.GetEngine())
            scene.GetEngine()->PrepareBatch(priority);
    }
    m_beam.SetScale(kind.beamScale);
    m_holdEffect.SetScale(kind.holdScale);
    if (QZ2D::CLayerBase* beam = m_beam.GetContent()) {
        beam->SetColorMul(kind.beamAlpha, 1, 1, 1);
        beam->Stop(true);
    }
    // React starts a hold only from beyond FX_out, so the effect has to begin at its end.
    if (QZ2D::CLayerBase* hold = m_holdEffect.GetContent())
        hold->SetFrameLabel("FX_end", true, true);
}

void LaneLight::Update(const IGameInput* input, bool autoPlay, float split) {
    if (autoPlay)
        m_step = BeamStep::FollowHits;
    else if (input && !input->GetPressTimes(m_lane).empty())
        m_step = BeamStep::Show;
    else
        m_step = input && !input->IsButtonActive(m_lane) ? BeamStep::Release : BeamStep::Keep;

    const float x = kLanes[m_lane - kLaneBtA].center + SplitSign(m_lane) * split;
    m_beam.SetPosition({x, 0, kBeamZ});
    m_holdEffect.SetPosition({x, 0, KindOf(m_lane).holdZ});
}

void LaneLight::Draw(bool withHoldEffect) {
    const bool mayStart = m_step == BeamStep::Show || m_step == BeamStep::FollowHits;
    // React sets the label only after this, so a beam about to start is drawn even though its
    // timeline may still rest.
    if (mayStart || IsRunning(m_beam))
        DrawLight(m_beam, IsFxLane(m_lane), kBeamPriority, QZ2D::kBlendLighten);
    if (withHoldEffect)
        DrawLight(m_holdEffect, IsFxLane(m_lane), KindOf(m_lane).holdPriority, QZ2D::kBlendNormal);
}

void LaneLight::React(JudgeType hit, bool held, bool showSCritical) {
    BeamStep step = m_step;
    // In automatic play a judged hit stands for the press, and a frame without one for the
    // release.
    if (step == BeamStep::FollowHits)
        step = IsJudged(hit) ? BeamStep::Show : BeamStep::Release;

    if (QZ2D::CLayerBase* beam = m_beam.GetContent()) {
        if (step == BeamStep::Show) {
            // It stands on the label's first frame while the button stays down.
            beam->SetFrameLabel(BeamLabel(hit, showSCritical), true, true);
            beam->Stop(true);
        } else if (step == BeamStep::Release) {
            // Plays on from where the beam stood, which lets it fade out.
            beam->Play(true);
        }
    }

    if (QZ2D::CLayerBase* hold = m_holdEffect.GetContent()) {
        // React runs in each frame, so the timeline's place is tested first: a lasting hold does
        // not restart its entry, nor a lasting release its exit.
        if (held && hold->IsPastLabel("FX_out"))
            hold->SetFrameLabel("FX_in", true, true);
        else if (!held && hold->IsBetweenLabels("FX_in", "FX_out"))
            hold->SetFrameLabel("FX_out", true, true);
    }
}

}  // namespace Game::Field

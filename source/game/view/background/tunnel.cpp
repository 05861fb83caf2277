/*
 * Builds a textured tube on the CPU, adds it to the picture behind the lane and runs the change
 * from one tube to the next. A draw turns the pose and the scrolled distance into vertices, then
 * goes either straight onto a whole-screen target or into the tunnel's own texture, which is added
 * as a screen quad. The animator holds plain pointers to the old and new tunnels, takes the
 * texture path while a transition runs and tries the straight path otherwise. It draws nothing
 * until Start has named a tunnel, and Update moves the transition on.
 */
#include "game/view/background/tunnel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "game/view/field/screen_cover.h"
#include "game/view/pseudo3d/matrix.h"
#include "host/gfx/capture.h"
#include "platform/graphics/render_targets.h"
#include "platform/graphics/texture_file.h"
#include "qz2d/effects/noise_effect.h"
#include "qz2d/render/render_context.h"

namespace Game {

using namespace Graphics;
using namespace PlayVideo::Direct3DUtils;

namespace {

constexpr int kWidth = 1080, kHeight = 1920;
constexpr float kNear = 10, kFar = 1000;
constexpr float kFieldOfView = 0.7854f;
constexpr float kDepth = 1200;
constexpr float kFadeDepth = 800;
constexpr int kMaxBands = 15;
constexpr float kScrollRate = -3, kScrollPeriod = 500;
constexpr float kMaxLaneTilt = 20;
// Radians of tube per degree of lane: with the lane's tilt held to 20 degrees, the yaw stays
// within 0.0052 radians, or 0.3 degrees.
constexpr float kPitchPerDegree = -0.0005235988f, kYawPerDegree = -0.0002617994f;

// The cast cuts the fraction off, so 0.5 gives 127. `alpha * 255` must stay below 256, or the
// shift loses bits.
gfx::Color Translucent(float alpha) {
    return static_cast<gfx::Color>(alpha * 255) << 24 | (gfx::kWhite & ~gfx::kBlack);
}

/// The view comes after the projection, so that it moves the vanishing point and not the eye.
Matrix MakeCamera(QZ2D::PointF viewPoint) {
    const float zoom = 1 / std::tan(kFieldOfView / 2);
    const float depth = kFar / (kFar - kNear);
    const Matrix projection{zoom * kHeight / kWidth, 0, 0, 0, 0, zoom, 0, 0, 0, 0, depth, 1, 0, 0, -depth * kNear, 0};
    // The last row is scaled by w, so it survives the divide as a plain shift: a view point of
    // (540, 480) moves the centre by 0 across and 1 - 960 / 1920 = 0.5 up. The -1 entries mirror x
    // and reverse depth, which puts the near plane at 1 and the far one at 0.
    const Matrix view{-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 2 * viewPoint.x / kWidth - 1, 1 - 2 * viewPoint.y / kHeight,
                      1,  1};
    return MatrixMultiply4x4(projection, view);
}

/// Into `vertices`, which it empties first.
void BuildTube(const BackgroundTunnelDesc& desc, float offset, const TunnelPose& pose,
               std::vector<gfx::TexturedVertex>& vertices) {
    Matrix world = RotationZ(desc.roll * platform::kRadiansPerDegree);
    // The steps apply in this order. Pulling back by kFar, turning and pushing out again makes the
    // tilts pivot about the point at depth 1000, so the near end swings and the far one holds.
    for (const Matrix& step :
         {Translation({0, 0, offset - kFar}), RotationZ(pose.roll * platform::kRadiansPerDegree),
          RotationX(pose.cameraTilt * kPitchPerDegree),
          RotationY(std::clamp(pose.laneTilt, -kMaxLaneTilt, kMaxLaneTilt) * kYawPerDegree), Translation({0, 0, kFar})})
        world = MatrixMultiply4x4(world, step);

    vertices.clear();
    const int bands = CountTunnelBands(desc.ringSpacing);
    for (int band = 0; band < bands; ++band) {
        // The last column repeats the place of column 0 but carries u = 1, which closes the
        // texture. Each band ends on the ring and angle where the next begins, so the strip's
        // linking triangles have no area.
        for (int column = 0; column <= desc.sides; ++column) {
            const auto sides = static_cast<float>(desc.sides);
            const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(column % desc.sides) / sides;
            for (const float v : {0.0f, 1.0f}) {
                const float z = (static_cast<float>(band) + v) * desc.ringSpacing;
                const Vector4 p =
                    Transform(Vector4{std::cos(angle) * desc.radius, std::sin(angle) * desc.radius, z}, world);
                // Measured along the tube before it is turned: offset -300 and z 700 give (800 +
                // 300 - 700) / 800 = 0.5.
                const float alpha = std::clamp((kFadeDepth - offset - z) / kFadeDepth, 0.0f, 1.0f);
                // The half step makes Translucent round: 254.7 becomes 255 and not 254, while a
                // full 1 gives 255.5 and still fits the byte.
                vertices.push_back(
                    {p.x, p.y, p.z, Translucent(alpha + 0.5f / 255), static_cast<float>(column) / sides, v});
            }
        }
    }
}

void AddToScreen(const gfx::TexturePtr& picture, float alpha = 1) {
    if (!picture)
        return;
    CDirectX& context = qz2d::GetRenderContext();
    context.PrepareOwnDrawing();
    context.SetRenderState(QZ2D::kBlendAdd);
    DrawScreenQuad(context.GetDevice(), picture, 0, kWidth, kHeight, Translucent(alpha));
}

std::array<std::string, 2> TunnelPicturePaths(const BackgroundTunnelDesc& desc) {
    const std::string stem = "data/graphics/game_tex/tex_" + desc.texture;
    return {stem + "_no.png", stem + "_cl.png"};
}

}  // namespace

// A spacing of 250 gives 6 bands, as 5 * 250 is still short of 1450. The cap also ends the loop
// for a spacing of 0.
int CountTunnelBands(float ringSpacing) {
    int bands = 0;
    while (bands < kMaxBands && static_cast<float>(bands) * ringSpacing < ringSpacing + kDepth)
        ++bands;
    return bands;
}

void ReadTunnelPicturesAhead(const BackgroundTunnelDesc& desc) {
    if (desc.sides < 1)
        return;
    for (const std::string& path : TunnelPicturePaths(desc))
        ReadTextureAhead(path);
}

// With fewer than one side the textures and the target stay null, so CanDraw refuses and BuildTube
// never divides by zero sides.
BackgroundTunnel::BackgroundTunnel(BackgroundTunnelDesc desc) : m_desc(std::move(desc)) {
    if (m_desc.sides < 1)
        return;
    const auto [normal, clear] = TunnelPicturePaths(m_desc);
    m_normalTexture = CreateTextureFromFile(normal);
    m_clearTexture = CreateTextureFromFile(clear);
    m_target = CreateRenderTargetTexture(kWidth, kHeight);
    // Drawn into only while tunnels change, in the middle of the play; never while the screens are not drawn.
    if (m_target && gfx::IsScreenDrawing())
        gfx::OfferForPreload(m_target);
}

// A picture returned here holds until the next Render of the same tunnel, which draws into the
// same texture.
gfx::TexturePtr BackgroundTunnel::Render(const TunnelPose& pose) const {
    if (!CanDraw(pose))
        return nullptr;
    CDirectX& context = qz2d::GetRenderContext();
    gfx::Device& device = context.GetDevice();
    const auto keeper = PushRenderTarget(device, m_target);
    context.PrepareOwnDrawing();
    // Opaque, so that adding the picture does not weigh it by its alpha a second time.
    device.Clear({.color = gfx::kBlack});
    DrawTube(pose);
    return m_target;
}

bool BackgroundTunnel::AddDirectly(const TunnelPose& pose, const ScreenCover* cover) const {
    CDirectX& context = qz2d::GetRenderContext();
    // The tube never lies over itself, so adding it straight gives what adding its own target gives, but for the
    // alpha, which only a screen may do without.
    if (!CanDraw(pose) || !IsWholeScreen(context.GetDevice().GetRenderTarget(0), kWidth, kHeight))
        return false;
    // Rows count from the top. With none left the tunnel counts as drawn, since false would send
    // the animator down the texture path for nothing.
    const int shownRows = cover ? cover->HiddenFrom(kWidth, kHeight) : kHeight;
    if (shownRows <= 0)
        return true;
    context.PrepareOwnDrawing();
    context.SetRenderState(QZ2D::kBlendAdd);
    // The scissor stays set on return; the animator's Draw holds a StateGuard around this call.
    if (shownRows < kHeight)
        context.GetDevice().State().scissor = {true, {0, 0, kWidth, shownRows}};
    DrawTube(pose);
    return true;
}

const gfx::TexturePtr& BackgroundTunnel::Picture() const {
    return m_cleared ? m_clearTexture : m_normalTexture;
}

bool BackgroundTunnel::CanDraw(const TunnelPose& pose) const {
    // Without its texture the tube would be a white glare over the whole screen.
    return pose.viewPoint && m_target && Picture();
}

// CanDraw must have passed, as the view point is dereferenced unchecked. The target and the
// blending are the caller's to set.
void BackgroundTunnel::DrawTube(const TunnelPose& pose) const {
    CDirectX& context = qz2d::GetRenderContext();
    gfx::Device& device = context.GetDevice();
    context.BindTexture(Picture(), gfx::Filter::Linear, gfx::Filter::Linear);
    device.State().SetVertexMatrix(0, Transpose(MakeCamera(*pose.viewPoint)).data());
    // Leaves the target's alpha alone, so the black that Render clears to stays opaque.
    device.State().colorWriteMask = gfx::kWriteAll & ~gfx::kWriteAlpha;
    // The remainder keeps its sign: a scroll of 200 at factor 1 gives -600, then -100. The jump
    // from -500 to 0 goes unseen when 500 is a whole number of ring spacings.
    const float offset = std::fmod(m_scroll * m_desc.scrollFactor * kScrollRate, kScrollPeriod);
    BuildTube(m_desc, offset, pose, m_tube);
    device.Draw(gfx::Primitive::TriangleStrip, m_tube);
}

class MultiBackgroundTunnelAnimator::IAnimation {
public:
    virtual ~IAnimation() = default;
    /// `progress` is 0 to 1.
    virtual void Update(float progress, float seconds) = 0;
    /// Either picture may be null.
    virtual void Draw(const gfx::TexturePtr& from, const gfx::TexturePtr& to) = 0;
};

namespace {

class Fade final : public MultiBackgroundTunnelAnimator::IAnimation {
public:
    void Update(float progress, float) override { m_progress = progress; }

    void Draw(const gfx::TexturePtr& from, const gfx::TexturePtr& to) override {
        AddToScreen(from, 1 - m_progress);
        AddToScreen(to, m_progress);
    }

private:
    float m_progress = 0;
};

/// The old tunnel gathers noise over the first half; the new one loses its own over the second.
class Noise final : public MultiBackgroundTunnelAnimator::IAnimation {
public:
    // Prepared effects are shared with the animator and may come from an earlier transition, so
    // both are calmed. A null one is made here.
    Noise(std::shared_ptr<NoiseEffect> from, std::shared_ptr<NoiseEffect> to)
        : m_from(from ? std::move(from) : MakeNoiseEffect(qz2d::GetRenderContext().GetDevice())),
          m_to(to ? std::move(to) : MakeNoiseEffect(qz2d::GetRenderContext().GetDevice())) {
        m_from->Calm();
        m_to->Calm();
    }

    void Update(float progress, float seconds) override {
        // Steer caps the doubled share at 1: at progress 0.25 the strengths are 2048 and 32768, at
        // 0.75 they are 4096 and 16384.
        Steer(*m_from, progress * 2, kFromStrength, kFromBandPercent, seconds);
        Steer(*m_to, (1 - progress) * 2, kToStrength, kToBandPercent, seconds);
    }

    void Draw(const gfx::TexturePtr& from, const gfx::TexturePtr& to) override {
        // When the effect fails to render, the plain picture is added instead; AddToScreen skips a
        // null one.
        AddToScreen(from && m_from->Render(from) ? m_from->GetTexture() : from);
        AddToScreen(to && m_to->Render(to) ? m_to->GetTexture() : to);
    }

private:
    static constexpr float kFromStrength = 4096, kToStrength = 32768;
    static constexpr int kFromBandPercent = 90, kToBandPercent = 40;

    static void Steer(NoiseEffect& effect, float share, float strength, int bandPercent, float seconds) {
        effect.SetWholeNoise({.strength = static_cast<std::uint16_t>(std::min(share, 1.0f) * strength)});
        effect.SetRandomNoisePercent(bandPercent);
        effect.Update(seconds);
    }

    std::shared_ptr<NoiseEffect> m_from, m_to;
};

}  // namespace

// Defined here because the unique_ptr needs the complete IAnimation to delete it, and the header
// only declares that class.
MultiBackgroundTunnelAnimator::MultiBackgroundTunnelAnimator() = default;
MultiBackgroundTunnelAnimator::~MultiBackgroundTunnelAnimator() = default;

void MultiBackgroundTunnelAnimator::PrepareNoise() {
    // The two effects are made together, so testing one is enough. Without a device nothing is
    // stored and a later call can try again.
    if (m_fromNoise || !qz2d::GetRenderContext().HasDevice())
        return;
    gfx::Device& device = qz2d::GetRenderContext().GetDevice();
    m_fromNoise = MakeNoiseEffect(device);
    m_toNoise = MakeNoiseEffect(device);
    if (!gfx::IsScreenDrawing())
        return;
    for (const auto& noise : {m_fromNoise, m_toNoise}) {
        if (const gfx::TexturePtr picture = noise->GetTexture())
            gfx::OfferForPreload(picture);
    }
}

void MultiBackgroundTunnelAnimator::Start(TunnelTransition kind, const BackgroundTunnel& tunnel, float duration) {
    m_previous = std::exchange(m_current, &tunnel);
    m_animation.reset();
    // The negated test also turns NaN into a cut.
    if (kind == TunnelTransition::Cut || !(duration > 0))
        return;
    if (kind == TunnelTransition::Noise)
        m_animation = std::make_unique<Noise>(m_fromNoise, m_toNoise);
    else
        m_animation = std::make_unique<Fade>();
    // Both times must be set before Update(0), which would otherwise compare the last transition's
    // and might drop the new animation. That call gives the new tunnel its full noise before the
    // first Draw.
    m_elapsed = 0;
    m_duration = duration;
    Update(0);
}

void MultiBackgroundTunnelAnimator::Update(float seconds) {
    // Tested before the time is added, so full progress is shown once: with a duration of 1 and
    // steps of 0.4, the third Update reaches 1.2 and shows 1, and the fourth drops the animation.
    if (m_elapsed > m_duration)
        m_animation.reset();
    if (!m_animation)
        return;
    m_elapsed += seconds;
    m_animation->Update(std::min(m_elapsed / m_duration, 1.0f), seconds);
}

void MultiBackgroundTunnelAnimator::Draw(const TunnelPose& pose, const ScreenCover* cover) const {
    if (!m_current || !gfx::IsScreenDrawing())
        return;
    CDirectX& context = qz2d::GetRenderContext();
    const gfx::StateGuard saved(context.GetDevice());
    const int blendNumber = context.GetBlendNumber();
    // Each tunnel renders into its own target, so both pictures can be held at once. After the
    // first Start there is no previous tunnel.
    if (m_animation)
        m_animation->Draw(m_previous ? m_previous->Render(pose) : nullptr, m_current->Render(pose));
    else if (!m_current->AddDirectly(pose, cover))
        AddToScreen(m_current->Render(pose));
    context.NoteBlendNumber(blendNumber);
}

}  // namespace Game

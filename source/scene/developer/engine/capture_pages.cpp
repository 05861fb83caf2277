#include "scene/developer/engine/capture_pages.h"

#include <array>

#include "framework/pointer.h"
#include "host/gfx/texture.h"
#include "platform/math/random.h"
#include "platform/screen.h"
#include "platform/text/format.h"
#include "platform/text/sjis.h"
#include "qz2d/layers/sprite.h"
#include "qz2d/packages/package_loading.h"
#include "qz2d/text/font_ex.h"
#include "scene/developer/page_controls.h"

namespace DustmereTest {

namespace {

using platform::kMainScreenHeight;
using platform::kMainScreenWidth;

constexpr int kKnobPackage = 14;
constexpr int kSigmaPackage = 196;
constexpr int kParticleCapacity = 4096;
constexpr float kTextX = 360;
constexpr float kTextY = 640;

// The particle emitter page.
constexpr const char* kDragUpText =
    "[ol:8][olc:FFFFFF][ds:6][dsc:C0000000][sz:48][c:DB0505]マウスを\n上方向に\nドラッグしてくれよなッ！"_sjis;
constexpr QZ2D::Priority kDomePriority = 21;
constexpr QZ2D::Priority kParticlePriority = 10;
constexpr QZ2D::Priority kBufferViewPriority = 5;
constexpr int kDomeCount = 20;
constexpr float kDomePhaseStep = 0.05f;
constexpr float kDomePlayRate = 0.5f;
constexpr int kCrosshairBoxes = 1024;
constexpr int kCrosshairArm = 20;
constexpr const char* kPointerLabel = "[sz:20]x:%d,y:%d (-%d,%d)";
constexpr QZ2D::ColorF kDomeTints[] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
constexpr std::array<std::uint32_t, 4> kBurstKeys = {'A', 'S', 'D', 'F'};
constexpr std::uint32_t kFreezeKey = 'L';
constexpr std::uint32_t kViewKey = 'V';
constexpr std::uint32_t kTintKey = 'C';

/// A particle's start, as the pages give it: a velocity drawn from a range of whole steps times a unit.
struct Burst {
    int xSteps, xLow;
    int ySteps, yLow;
    float unit;
    float alpha, alphaSpeed;
    float scale, scaleSpeed, scaleAcceleration;
    int angleSteps;
    float angleSpeed;
    float yAcceleration;
};
constexpr Burst kUpwardBurst{150, 70, 70, 150, 0.2f, 1.5f, -0.03f, 0.1f, 0.025f, -0.0002f, 32768, -2.0f, 0};
constexpr Burst kFallingBurst{150, 70, 70, 150, 0.1f, 1.0f, -0.01f, 0.2f, 0.01f, -0.0001f, 32767, -4.0f, 0.2f};

void Launch(ParticleEmitter::CParticle& particle, const Burst& burst, int x, int y, bool bothAngles) {
    platform::RandomEngine& random = GetRandomEngine();
    particle.x = {static_cast<float>(x), (static_cast<int>(random.Below(burst.xSteps)) - burst.xLow) * burst.unit, 0};
    particle.y = {static_cast<float>(y), (static_cast<int>(random.Below(burst.ySteps)) - burst.yLow) * burst.unit,
                  burst.yAcceleration};
    particle.alpha = {burst.alpha, burst.alphaSpeed, 0};
    particle.scaleX = particle.scaleY = {burst.scale, burst.scaleSpeed, burst.scaleAcceleration};
    particle.angleC = {static_cast<float>(random.Below(burst.angleSteps)), burst.angleSpeed, 0};
    if (bothAngles)
        particle.angleA = {static_cast<float>(random.Below(burst.angleSteps)), burst.angleSpeed, 0};
}

bool IsPointerDown() {
    return framework::GetPointer().IsLeftDown();
}

QZ2D::Point ScaledPointer() {
    const framework::Pointer& pointer = framework::GetPointer();
    return {pointer.ScaledX(kMainScreenWidth), pointer.ScaledY(kMainScreenHeight)};
}

/// A sprite at the top left that shows a texture, while it is wanted.
QZ2D::LayerPtr MakeTextureView(const qz2d::VemTexturePtr& texture, QZ2D::Priority priority) {
    QZ2D::LayerPtr view(texture ? QZ2D::CreateSpriteFromBitmapInfo(texture->GetBitmapInfo(), priority) : nullptr);
    if (view) {
        view->SetPosition(0, 0);
        view->SetVisible(false);
    }
    return view;
}

// The render buffer page.
constexpr QZ2D::Priority kLoopPriority = 21;
constexpr QZ2D::Priority kQuadPriority = 20;
constexpr int kLoopBufferSize = 1024;
constexpr float kLeftLoopPhase = 30.0f;
constexpr int kLeftLoopOffsetX = 100;
constexpr int kLeftLoopOffsetY = 30;
constexpr int kFramesPerPhase = 30;
constexpr QZ2D::QuadStrip::Corners kRightQuad = {{{400, 100}, {500, 100}, {400, 200}, {500, 200}}};
constexpr QZ2D::QuadStrip::Corners kLeftQuad = {{{300, 100}, {400, 100}, {300, 200}, {400, 200}}};
constexpr int kMovePeriod = 300;
constexpr int kTurnPeriod = 360;
constexpr int kFramesPerScaleStep = 60;
constexpr int kScaleSteps = 3;
/// The drawer's projection keeps depths from -1 to 1 only; the page's depths, up to a key's period, are scaled into
/// them, so that the quad never vanishes behind the screen.
constexpr float kDepthScale = 1.0f / kMovePeriod;

// The mask page.
constexpr const char* kDragAnyText =
    "[ol:8][olc:FFFFFF][ds:6][dsc:C0000000][sz:48][c:DB0505]マウスを\n適当に\nドラッグしてくれよなッ！"_sjis;
constexpr int kMaskLow = 30;
constexpr int kMaskHigh = 31;
constexpr QZ2D::Priority kDarkPriority = 40;
constexpr QZ2D::Priority kLightPriority = 30;
constexpr QZ2D::Priority kMaskParticlePriority = 16;
/// In front of the captured range, which the pages' texts would otherwise fall into.
constexpr QZ2D::Priority kMaskTextPriority = 10;
constexpr float kBackgroundScale = 1.5f;
constexpr int kMaskBaseY = 1440;
constexpr int kMaskBurst = 30;
constexpr int kMaskSpriteSize = 64;

/// Empty when the package lacks the picture.
QZ2D::LayerPtr MakeBackground(const QZ2D::CFileData* package, std::string_view picture, QZ2D::Priority priority) {
    QZ2D::LayerPtr layer(package ? QZ2D::CreateSpriteFromFileData(package, picture) : nullptr);
    if (layer) {
        layer->SetPriority(priority);
        layer->SetLayerScale(kBackgroundScale);
    }
    return layer;
}

}  // namespace

ParticleEmitterTest::ParticleEmitterTest() : m_emitter(kParticleCapacity) {}

void ParticleEmitterTest::PrepareBuffer() {
    CPriorityRangeRenderTarget::OfferTexture(kMainScreenWidth, kMainScreenHeight,
                                             CPriorityRangeRenderTarget::kDefaultMipLevels);
}

void ParticleEmitterTest::Init() {
    // Only the particles read the buffer's lower levels: made side by side in an atlas, they take one pass of the
    // driver's in place of one for each level.
    m_buffer.SetLevelsApart(true);
    m_buffer.CreateBufferForPriority(kMainScreenWidth, kMainScreenHeight, kDomePriority);
    m_emitter.SetTexture(kParticlePriority, m_buffer.GetTexture(), m_buffer.GetLevelAtlas());
    if (m_buffer.GetTexture()) {
        m_bufferTexture = std::make_shared<VemTextureEx>(m_buffer.GetTexture());
        m_bufferView = MakeTextureView(m_bufferTexture, kBufferViewPriority);
    }
    GraphicUtility::LoadIfs(kKnobPackage);
    platform::RandomEngine& random = GetRandomEngine();
    for (int dome = 0; dome < kDomeCount; ++dome) {
        const char* symbol = dome % 2 ? "xx_l_vol_dome" : "xx_r_vol_dome";
        // A buffer keeps one cell a symbol for finding it again; each dome is a cell of its own.
        CVemRenderBuffer::Item item =
            m_buffer.CreateLayer(kKnobPackage, symbol, dome, 1.0f, 1.0f, static_cast<float>(dome) * kDomePhaseStep);
        if (!item)
            continue;
        item->layer->SetPlayRate(kDomePlayRate);
        item->layer->SetColorAdd(random.Pick(kDomeTints));
        const CVemRenderBuffer::Area& cell = item->uvRect;
        m_emitter.AddSprite(static_cast<int>(cell.left * static_cast<float>(m_buffer.GetWidth())),
                            static_cast<int>(cell.top * static_cast<float>(m_buffer.GetHeight())),
                            static_cast<int>(cell.width * static_cast<float>(m_buffer.GetWidth())),
                            static_cast<int>(cell.height * static_cast<float>(m_buffer.GetHeight())));
        m_domes.push_back(std::move(item));
    }
    m_text.Setup(developer::kPageTextPriority, kDragUpText, kTextX, kTextY);
    m_text.SetColor(developer::kWhite);
    m_buffer.SetLayerPhase(0);
    m_crosshair.Create(0, kCrosshairBoxes);
}

void ParticleEmitterTest::Emit(int x, int y, int count) {
    const int sprites = static_cast<int>(m_domes.size());
    for (int n = 0; n < count; ++n) {
        const int sprite = static_cast<int>(GetRandomEngine().Below(static_cast<std::uint32_t>(sprites)));
        Launch(m_emitter.EmitParticle(sprite), kUpwardBurst, x, y, false);
    }
}

void ParticleEmitterTest::MarkPointer(int x, int y) {
    m_crosshair.AddBox(x - kCrosshairArm, y, 2 * kCrosshairArm, 1, developer::kRed);
    m_crosshair.AddBox(x, y - kCrosshairArm, 1, 2 * kCrosshairArm, developer::kRed);
    const std::string label = FormatString(kPointerLabel, x, y, kMainScreenWidth - x, kMainScreenHeight - y);
    for (const QZ2D::Anchor h : {QZ2D::Anchor::Start, QZ2D::Anchor::End}) {
        for (const QZ2D::Anchor v : {QZ2D::Anchor::Start, QZ2D::Anchor::End}) {
            qz2d::TextOptions options;
            options.hAlign = h;
            options.vAlign = v;
            FontEx::GetStaticFontSet().DrawText(static_cast<float>(x), static_cast<float>(y),
                                                developer::kPageTextPriority, label, options);
        }
    }
}

bool ParticleEmitterTest::Update() {
    m_crosshair.Clear();
    if (IsPointerDown()) {
        const QZ2D::Point pointer = ScaledPointer();
        int keysHeld = 0;
        for (const std::uint32_t key : kBurstKeys)
            keysHeld += developer::IsKeyHeld(key) ? 1 : 0;
        Emit(pointer.x, pointer.y, BurstSize(keysHeld));
        MarkPointer(pointer.x, pointer.y);
    }
    m_crosshair.Commit();
    if (!developer::IsKeyHeld(kFreezeKey))
        m_emitter.Update();
    return developer::IsBackCombination();
}

void ParticleEmitterTest::Draw() {
    m_text.Draw();
    if (m_bufferView)
        m_bufferView->SetVisible(developer::IsKeyHeld(kViewKey));
    m_emitter.blendMode = QZ2D::kBlendAdd;
    const float tint = developer::IsKeyHeld(kTintKey) ? 1.0f : 0.0f;
    m_emitter.offsetColor = {0, 0, tint, tint};
}

void ParticleEmitterTest::Term() {
    m_crosshair.Clear();
    m_crosshair.Commit();
    m_crosshair.Destroy();
    m_bufferView.reset();
    m_bufferTexture.reset();
    m_domes.clear();
    m_buffer.Release();
}

VemRenderBufferTest::VemRenderBufferTest() : m_drawer(m_buffer, kQuadPriority) {}

void VemRenderBufferTest::PrepareBuffer() {
    CPriorityRangeRenderTarget::OfferTexture(kLoopBufferSize, kLoopBufferSize,
                                             CPriorityRangeRenderTarget::kDefaultMipLevels);
    // The page captures into its buffer in the frame that opens it.
    CPriorityRangeRenderTarget::OfferDepthStencil(kLoopBufferSize, kLoopBufferSize);
}

void VemRenderBufferTest::Init() {
    m_frames = 0;
    m_buffer.CreateBufferForPriority(kLoopBufferSize, kLoopBufferSize, kLoopPriority);
    GraphicUtility::LoadIfs(kKnobPackage);
    m_leftLoop = m_buffer.GetOrCreateLayer(kKnobPackage, "l_vol_loop", 0, 1.0f, kLeftLoopPhase, kLeftLoopOffsetX,
                                           kLeftLoopOffsetY);
    m_rightLoop = m_buffer.GetOrCreateLayer(kKnobPackage, "r_vol_loop", 0, 1.0f);
    if (m_buffer.GetTexture())
        m_bufferTexture = std::make_shared<VemTextureEx>(m_buffer.GetTexture());
    m_drawer.enabled = true;
}

VemRenderBufferTest::Transform VemRenderBufferTest::TransformAt(std::uint32_t frame, bool (*isHeld)(std::uint32_t)) {
    const auto f = static_cast<int>(frame);
    const auto moved = [&](std::uint32_t key, int start, float otherwise) {
        return isHeld(key) ? static_cast<float>(start + f % kMovePeriod) : otherwise;
    };
    const auto turned = [&](std::uint32_t key) { return isHeld(key) ? static_cast<float>(2 * f % kTurnPeriod) : 0.0f; };
    const auto scaled = [&](std::uint32_t key) {
        return isHeld(key) ? static_cast<float>(f / kFramesPerScaleStep % kScaleSteps) : 1.0f;
    };
    return {{scaled('Q'), scaled('W'), scaled('E')},
            {turned('A'), turned('S'), turned('D')},
            {moved('C', 100, 100), moved('X', 0, -5), moved('Z', 0, -5) * kDepthScale}};
}

bool VemRenderBufferTest::Update() {
    if (m_rightLoop)
        m_drawer.AddQuad(*m_rightLoop, kRightQuad);
    if (m_leftLoop)
        m_drawer.AddQuad(*m_leftLoop, kLeftQuad);
    if (m_rightLoop) {
        const Transform transform = TransformAt(m_frames, developer::IsKeyHeld);
        m_drawer.AddTransformedQuad(*m_rightLoop, transform.scale, transform.angles, transform.translation);
    }
    m_buffer.SetLayerPhase(static_cast<float>(m_frames / kFramesPerPhase));
    ++m_frames;
    return developer::IsBackCombination();
}

void VemRenderBufferTest::Draw() {
    if (m_bufferTexture && developer::IsKeyHeld(kViewKey))
        QZ2D::DrawSpriteFromBitmapInfo(m_bufferTexture->GetBitmapInfo(), 0, 0, 1, kBufferViewPriority);
}

PriorityRangeMaskTest::PriorityRangeMaskTest() : m_emitter(kParticleCapacity) {}

void PriorityRangeMaskTest::PrepareMask() {
    // The mask's storage, its text's outlined glyphs and its backgrounds' package, whose pictures' textures the
    // device's loader then makes: its first frame would otherwise make them all.
    CPriorityRangeRenderTarget::OfferTexture(kMainScreenWidth, kMainScreenHeight,
                                             CPriorityRangeRenderTarget::kDefaultMipLevels);
    FontEx::GetStaticFontSet().PrepareGlyphs(kDragAnyText);
    GraphicUtility::LoadIfs(kSigmaPackage, GraphicUtility::kCatalogueLevel, /*asynchronous=*/true);
}

void PriorityRangeMaskTest::Init() {
    m_mask.CreateMask(kMainScreenWidth, kMainScreenHeight, kMaskLow, kMaskHigh);
    const QZ2D::CFileData* package = GraphicUtility::LoadIfs(kSigmaPackage);
    m_dark = MakeBackground(package, "bg_sigma_bk", kDarkPriority);
    m_light = MakeBackground(package, "bg_sigma_wt", kLightPriority);
    m_text.Setup(kMaskTextPriority, kDragAnyText, kTextX, kTextY);
    m_text.SetColor(developer::kWhite);
    m_emitter.SetTexture(kMaskParticlePriority, m_mask.GetTexture());
    m_emitter.screenMapped = true;
    m_emitter.AddSprite(0, 0, kMaskSpriteSize, kMaskSpriteSize);
}

bool PriorityRangeMaskTest::Update() {
    m_mask.ClearTriangles();
    if (IsPointerDown()) {
        const QZ2D::Point pointer = ScaledPointer();
        m_mask.AddTriangle({0, kMaskBaseY}, {static_cast<float>(kMainScreenWidth), kMaskBaseY},
                           {static_cast<float>(pointer.x), static_cast<float>(pointer.y)});
        for (int n = 0; n < kMaskBurst; ++n)
            Launch(m_emitter.EmitParticle(0), kFallingBurst, pointer.x, pointer.y, true);
    }
    m_emitter.Update();
    return developer::IsBackCombination();
}

void PriorityRangeMaskTest::Draw() {
    m_text.Draw();
}

void PriorityRangeMaskTest::Term() {
    m_dark.reset();
    m_light.reset();
    m_mask.Release();
}

}  // namespace DustmereTest

#include "qz2d/render/layer_state_once.h"

#include <array>
#include <span>

#include "host/gfx/device.h"
#include "host/gfx/image.h"
#include "host/gfx/texture.h"
#include "qz2d/render/plain_read.h"
#include "qz2d/render/render_context.h"
#include "qz2d/render/stencil_masks.h"
#include "qz2d/types.h"

namespace QZ2D {
namespace {

/// Not a power of two, as most layers' pictures' sides are not.
constexpr int kSide = 3;
/// A power of two, as a font set's chips' texture's sides are, and one side of many layers' pictures.
constexpr int kPowerOfTwoSide = 4;
/// The blends that the first frames of a scene draw with most: layers, texts and the field's lights.
constexpr int kFirstBlends[] = {kBlendNormal, kBlendAdd};
/// The area of a mask, short of the target: the player cuts each masked draw to its mask's box.
constexpr gfx::Rect kMaskBox{0, 0, 1, 1};
constexpr int kMaskLevel = 1;
constexpr gfx::Format kScreenFormat = gfx::Format::X8R8G8B8;
constexpr int kCaptureLevels = 2;
/// Any colour added to a layer's, or any brightness: the driver's code differs only with whether there is one.
constexpr ColorF kAnyAddedColor{0, 0, 0, 1};
constexpr float kAnyBrightness[] = {1, 0};

/// An opaque picture drawn unblended, since it hides what lies under it: with the default shader, and laid texel for
/// pixel, read plainly.
void DrawUnblendedOnce(CDirectX& context, const gfx::TexturePtr& picture,
                       std::span<const gfx::TexturedVertex> triangle) {
    gfx::Device& device = context.GetDevice();
    context.SetDefaultRenderStates();
    context.SetDefaultShaders();
    context.SetRenderState(kBlendNormal);
    context.BindTexture(picture, gfx::Filter::Linear, gfx::Filter::Linear);
    device.State().blend.enabled = false;
    device.Draw(gfx::Primitive::TriangleList, triangle);
    const PlainRead plainRead(device.State());
    device.Draw(gfx::Primitive::TriangleList, triangle);
}

/// A picture with a colour added, as a layer that flashes takes it, and through a colour adjustment, as the title's
/// backgrounds are drawn: the default shader is built apart for an added colour, and the adjustment is a shader of
/// its own.
void DrawAdjustedOnce(CDirectX& context, const gfx::TexturePtr& picture,
                      std::span<const gfx::TexturedVertex> triangle) {
    gfx::Device& device = context.GetDevice();
    context.SetDefaultRenderStates();
    context.SetDefaultShaders();
    context.SetRenderState(kBlendNormal);
    context.BindTexture(picture, gfx::Filter::Linear, gfx::Filter::Linear);
    context.SetColorConstants(vem::kWhite, &kAnyAddedColor);
    device.Draw(gfx::Primitive::TriangleList, triangle);
    context.SetColorConstants(vem::kWhite);
    context.SetEffectParam(vem::EffectKind::BrightnessContrast, true, {.values = kAnyBrightness});
    context.ApplyColorAdjust();
    device.Draw(gfx::Primitive::TriangleList, triangle);
    context.ResetColorAdjust();
}

/// A capture read through its lower levels, as a lane preview's picture is laid on a screen, cut to a part of it:
/// its sides no powers of two. Whole, as the capture pages draw theirs: particles taken from a screen's copy and
/// added, and a buffer's cells, whose sides are powers of two, read smoothly both ways without a scissor rectangle.
void DrawWithLevelsOnce(CDirectX& context, const gfx::TexturePtr& capture, const gfx::TexturePtr& squareCapture,
                        std::span<const gfx::TexturedVertex> triangle) {
    gfx::RenderState& state = context.GetDevice().State();
    const auto draw = [&](const gfx::TexturePtr& picture, int blend, gfx::Filter magnify) {
        context.SetDefaultShaders();
        context.SetRenderState(blend);
        context.BindTexture(picture, gfx::Filter::Anisotropic, magnify);
        state.samplers[0].mipFilter = gfx::Filter::Linear;
        context.GetDevice().Draw(gfx::Primitive::TriangleList, triangle);
    };
    context.SetDefaultRenderStates();
    state.scissor.rect = kMaskBox;
    draw(capture, kBlendNormal, gfx::Filter::Linear);
    state.scissor.rect = {0, 0, kSide, kSide};
    draw(capture, kBlendAdd, gfx::Filter::Linear);
    state.scissor.enabled = false;
    draw(squareCapture, kBlendNormal, gfx::Filter::Anisotropic);
}

/// What the 2D engine draws in the screens' own coordinates: its coloured primitives over the plain white picture, and
/// texts from a font set's page, whose sides are powers of two, filtered and not.
void DrawScreenPrimitivesOnce(CDirectX& context, const gfx::TexturePtr& page) {
    gfx::Device& device = context.GetDevice();
    constexpr float kFar = kSide;
    const std::array<gfx::ScreenColorVertex, 3> colored{
        {{0, 0, 0, 1, gfx::kWhite}, {kFar, 0, 0, 1, gfx::kWhite}, {0, kFar, 0, 1, gfx::kWhite}}};
    const std::array<gfx::ScreenTexturedVertex, 3> textured{
        {{0, 0, 0, 1, gfx::kWhite, 0, 0}, {kFar, 0, 0, 1, gfx::kWhite, 1, 0}, {0, kFar, 0, 1, gfx::kWhite, 0, 1}}};
    context.SetDefaultRenderStates();
    context.SetDefaultShaders();
    context.SetRenderState(kBlendNormal);
    context.BindTexture(context.GetWhiteTexture(), gfx::Filter::Point, gfx::Filter::Point);
    device.Draw(gfx::Primitive::TriangleList, std::span<const gfx::ScreenColorVertex>(colored));
    for (const gfx::Filter filter : {gfx::Filter::Point, gfx::Filter::Linear}) {
        context.BindTexture(page, filter, filter);
        device.Draw(gfx::Primitive::TriangleList, std::span<const gfx::ScreenTexturedVertex>(textured));
    }
}

/// A layer's mask as the player draws it into a screen's target: its shape, an opaque fill of the plain white picture
/// and so drawn unblended and unfiltered, raises the stencil without writing colour; what it masks is drawn where the
/// stencil holds its level; a cover lowers it again, with what it masked still bound. The driver's code differs for
/// each of the three, and for the latter two with each kind of picture.
void DrawMaskStatesOnce(CDirectX& context, const gfx::TexturePtr& fill, std::span<const gfx::TexturePtr> masked,
                        std::span<const gfx::TexturedVertex> triangle) {
    gfx::Device& device = context.GetDevice();
    const gfx::TexturePtr target = gfx::Texture::CreateRenderTarget(kSide, kSide, kScreenFormat);
    const gfx::DepthStencilPtr stencil = gfx::DepthStencil::Create(kSide, kSide);
    if (!fill || !target || !stencil || !device.SetRenderTarget(0, target))
        return;
    device.SetDepthStencil(stencil);
    device.Clear({.stencil = 0});
    context.SetDefaultRenderStates();
    context.SetDefaultShaders();
    context.SetRenderState(kBlendNormal);
    StencilMasks masks;
    for (const gfx::TexturePtr& picture : masked) {
        if (!picture)
            continue;
        masks.Apply(context, vem::MaskOperation::BeginShape, kMaskLevel, kMaskBox);
        context.BindTexture(fill, gfx::Filter::Point, gfx::Filter::Point);
        device.State().blend.enabled = false;
        device.Draw(gfx::Primitive::TriangleList, triangle);
        device.State().blend.enabled = true;
        masks.Apply(context, vem::MaskOperation::BeginContent, kMaskLevel, kMaskBox);
        context.BindTexture(picture, gfx::Filter::Linear, gfx::Filter::Linear);
        device.Draw(gfx::Primitive::TriangleList, triangle);
        masks.Apply(context, vem::MaskOperation::End, kMaskLevel, kMaskBox);
    }
    device.ReadBack(target);
}

}  // namespace

void DrawLayerStateOnce(CDirectX& context) {
    gfx::Device& device = context.GetDevice();
    // The driver's code differs with whether each side is a power of two.
    const gfx::TexturePtr square = gfx::Texture::FromImage(gfx::Image(kPowerOfTwoSide, kPowerOfTwoSide, gfx::kWhite));
    const gfx::TexturePtr wide = gfx::Texture::FromImage(gfx::Image(kPowerOfTwoSide, kSide, gfx::kWhite));
    const gfx::TexturePtr pictures[] = {gfx::Texture::FromImage(gfx::Image(kSide, kSide, gfx::kWhite)), square, wide,
                                        gfx::Texture::FromImage(gfx::Image(kSide, kPowerOfTwoSide, gfx::kWhite))};
    const gfx::TexturePtr capture =
        gfx::Texture::CreateRenderTarget(kSide, kSide, gfx::Format::A8R8G8B8, kCaptureLevels);
    const gfx::TexturePtr squareCapture =
        gfx::Texture::CreateRenderTarget(kPowerOfTwoSide, kPowerOfTwoSide, gfx::Format::A8R8G8B8, kCaptureLevels);
    const gfx::StateGuard keeper(device);
    const int blendNumber = context.GetBlendNumber();
    constexpr float kFar = kSide;
    const std::array<gfx::TexturedVertex, 3> triangle{
        {{0, 0, 0, gfx::kWhite, 0, 0}, {kFar, 0, 0, gfx::kWhite, 1, 0}, {0, kFar, 0, gfx::kWhite, 0, 1}}};
    // An atlas's target and the screens', with each kind of picture and blend, cut by the scissor rectangle and not,
    // and unblended, and the screens' primitives and texts: the driver's code differs for each. The newer cabinet's
    // screens keep their alpha, as an atlas does, and its sub screen takes the screens' primitives and texts too.
    for (const gfx::Format format : {gfx::Format::A8R8G8B8, kScreenFormat}) {
        const gfx::TexturePtr target = gfx::Texture::CreateRenderTarget(kSide, kSide, format);
        if (!target || !device.SetRenderTarget(0, target))
            continue;
        device.SetDepthStencil(nullptr);
        for (const gfx::TexturePtr& picture : pictures) {
            if (!picture)
                continue;
            for (const int blend : kFirstBlends) {
                for (const gfx::Rect scissor : {gfx::Rect{0, 0, kSide, kSide}, gfx::Rect{0, 0, 1, 1}}) {
                    context.SetDefaultRenderStates();
                    context.SetDefaultShaders();
                    context.SetRenderState(blend);
                    context.BindTexture(picture, gfx::Filter::Linear, gfx::Filter::Linear);
                    device.State().scissor.rect = scissor;
                    device.Draw(gfx::Primitive::TriangleList, std::span<const gfx::TexturedVertex>(triangle));
                }
            }
            DrawUnblendedOnce(context, picture, triangle);
        }
        // Pictures added to or adjusted are a scene's large backgrounds, whose height is no power of two.
        for (const gfx::TexturePtr& picture : {pictures[0], wide}) {
            if (picture)
                DrawAdjustedOnce(context, picture, triangle);
        }
        if (capture && squareCapture)
            DrawWithLevelsOnce(context, capture, squareCapture, triangle);
        DrawScreenPrimitivesOnce(context, square);
        // Reading it back waits until the driver has drawn it.
        device.ReadBack(target);
    }
    // A mask's shape is a fill of the plain white picture, whose sides are powers of two; the layers that it masks
    // mostly lie in a page as wide as a power of two and not as tall, and some in a picture of their own, neither of
    // whose sides is.
    const gfx::TexturePtr masked[] = {wide, pictures[0]};
    DrawMaskStatesOnce(context, square, masked, triangle);
    context.NoteBlendNumber(blendNumber);
}

}  // namespace QZ2D

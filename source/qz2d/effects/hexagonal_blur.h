#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "host/gfx/device.h"
#include "qz2d/types.h"

// Glows. Each effect leaves the device's state as it found it. Main thread only.
namespace Game {

class IEffect {
public:
    virtual ~IEffect() = default;

    /// "BlurStrengthX", "BlurStrengthY" or "BlurStrength" for both, in texels of the source.
    virtual void SetParameter(std::string_view name, float value) = 0;
    /// Renders into the effect's own textures.
    virtual void Apply(const gfx::TexturePtr& source) = 0;
    /// Lays the result over the current target.
    virtual void Draw(std::string_view options) = 0;
    virtual gfx::TexturePtr GetTexture() const = 0;
};

/// Where a blur's source may hold anything but black: outside the box, in the source's texels, it is transparent
/// black, or opaque black when `opaque` is set. A blur of black is black, so its passes run only near the box; and
/// only near the parts, where there are any, which lie within the box: the source is black outside them too.
struct LitPart {
    gfx::Rect box;
    bool opaque = false;
    std::span<const gfx::Rect> parts;
};

/// Blurs along three directions, 120 degrees apart; a pixel's alpha is its radius. It has no options.
class HexagonalBlurEffect final : public IEffect {
public:
    HexagonalBlurEffect(gfx::Device& device, int width, int height);

    void SetParameter(std::string_view name, float value) override;
    void Apply(const gfx::TexturePtr& source) override;
    /// Blurs only those parts of the result, in its texels; the rest of it keeps what it held.
    void Apply(const gfx::TexturePtr& source, std::span<const gfx::Rect> parts);
    /// What becomes of the result outside the parts that a blur in parts makes.
    enum class Rest {
        Kept,    ///< It keeps what it held.
        Unread,  ///< Nothing reads it: it may be made black, which a software driver clears faster whole than in part.
    };
    /// The same for a source that is black outside its lit part. Returns the result's lit part; the result is opaque
    /// black elsewhere within those parts.
    LitPart Apply(const gfx::TexturePtr& source, std::span<const gfx::Rect> parts, const LitPart& lit,
                  Rest rest = Rest::Kept);
    void Draw(std::string_view options) override;
    gfx::TexturePtr GetTexture() const override { return m_result; }
    /// False when a shader did not compile: Apply then draws nothing.
    bool HasShaders() const { return m_firstPass && m_secondPass; }
    /// Gives the passes' textures their storage ahead of the first Apply.
    void PrepareTargets();
    /// Adds the passes' textures.
    void ListTargets(std::vector<gfx::TexturePtr>& targets) const;
    /// Fills `read` with the parts of a source of that size that the blur of these parts of the result reads, in
    /// the room that it has.
    void PartsRead(std::span<const gfx::Rect> parts, int sourceWidth, int sourceHeight,
                   std::vector<gfx::Rect>& read) const;

private:
    /// The pass's reach in texture coordinates, for a source of this size.
    gfx::Vec4 Reach(int width, int height) const;
    /// How many of the result's texels beyond a pixel a pass may read, at that strength, from a source `sourceSize`
    /// texels across where the result has `size`: the taps' reach is counted in the source's texels.
    static int Margin(float strength, int sourceSize, int size);

    gfx::Device& m_device;
    float m_strengthX = 1;
    float m_strengthY = 1;
    gfx::PixelShaderPtr m_firstPass, m_secondPass;
    gfx::TexturePtr m_vertical, m_diagonal, m_result;
};

/// Such blurs in a row, each at half the size of the last. The options are the two strengths of its glow, as in
/// "0.375,0.25", which is the default. Its texture is the last stage's, which the glow stretches to the full size.
class HexagonalBlurEffectMultiStage final : public IEffect {
public:
    HexagonalBlurEffectMultiStage(gfx::Device& device, int width, int height, int stageCount);

    void SetParameter(std::string_view name, float value) override;
    void Apply(const gfx::TexturePtr& source) override;
    /// Blurs only those parts of the last stage's texture, in its texels, and what they are made from; the rest
    /// keeps what it held.
    void Apply(const gfx::TexturePtr& source, std::span<const gfx::Rect> parts);
    /// The same for a source that is transparent outside `lit`, in its texels, and outside `litParts` within it
    /// where there are any. Returns the last stage's lit part, in its texels.
    gfx::Rect Apply(const gfx::TexturePtr& source, std::span<const gfx::Rect> parts, const gfx::Rect& lit,
                    std::span<const gfx::Rect> litParts = {});
    /// Blurs what `Draw` lays within that part of the full size, in its pixels, and only that, from a source that is
    /// transparent outside `lit`, in its texels, and outside `litParts` within it where there are any. Returns the
    /// part of `shown` that the glow changes: elsewhere it lays black, which leaves the picture as it is.
    gfx::Rect ApplyWithin(const gfx::TexturePtr& source, const gfx::Rect& shown, const gfx::Rect& lit,
                          std::span<const gfx::Rect> litParts = {});
    void Draw(std::string_view options) override;
    gfx::TexturePtr GetTexture() const override;
    bool HasShaders() const;
    /// Gives every stage's textures their storage ahead of the first Apply.
    void PrepareTargets();
    /// Blurs a small picture in parts, within a corner of it too, which clears only round that corner, and lays it
    /// over small targets of each format that a screen has, with and without a depth and stencil surface, once and
    /// waits for it: a software driver builds its code for the states of a blur in parts then, and not in the frame
    /// that first glows. The device's state and targets are kept.
    void PrepareDraws();
    /// Adds every stage's textures.
    void ListTargets(std::vector<gfx::TexturePtr>& targets) const;

private:
    gfx::Device& m_device;
    QZ2D::Size m_size;
    std::vector<HexagonalBlurEffect> m_stages;
    /// For each stage, the parts of it that a blur in parts makes, kept with their room from one blur to the next.
    std::vector<std::vector<gfx::Rect>> m_made;
};

std::shared_ptr<HexagonalBlurEffectMultiStage> MakeHexagonalBlurEffectMultiStage(gfx::Device& device, int width,
                                                                                 int height, int stageCount);

}  // namespace Game

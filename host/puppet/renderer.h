#pragma once

#include <array>
#include <vector>

#include "host/gfx/types.h"
#include "host/puppet/model.h"

namespace puppet {

struct ShaderProgram {
    gfx::VertexShaderPtr vertex;
    gfx::PixelShaderPtr pixel;
};

/// The shaders of all models, compiled once.
class ShaderCache {
public:
    enum class Clipping { None, Inside, Outside };

    /// Does nothing when it is ready. After a failure, which is logged, the next call tries again.
    void Setup(gfx::Device& device);
    bool IsReady() const { return m_ready; }

    const ShaderProgram& ForMask() const { return m_mask; }
    const ShaderProgram& ForMesh(Clipping clipping, bool premultiplied) const {
        return m_meshes[premultiplied][static_cast<std::size_t>(clipping)];
    }

private:
    bool CreateShaders(gfx::Device& device);

    bool m_ready = false;
    ShaderProgram m_mask;
    std::array<std::array<ShaderProgram, 3>, 2> m_meshes;
};

/// Draws one model. A mesh whose texture is not bound is left out.
class Renderer {
public:
    struct Options {
        int maskWidth = 1024;
        int maskHeight = 1024;
        /// Each mask gets the whole buffer in its turn, where otherwise all share it.
        bool highPrecisionMask = false;
        bool premultipliedAlpha = false;
    };

    void BindTexture(std::size_t number, gfx::TexturePtr texture);
    /// Makes the mask buffer of a model that has masks ahead of its first draw, from any thread, and hands it to the
    /// device's loader where there is one, so that the draw has no storage to make.
    void PrepareMaskBuffer(const Model& model, const Options& options);
    /// `toClip` takes the canvas to clip space. The device's state is left as it was.
    void Draw(gfx::Device& device, const ShaderCache& shaders, const Model& model, const Matrix& toClip,
              const Options& options);

private:
    /// The meshes that have the same masks, and their place in the mask buffer.
    struct Clip {
        const std::vector<std::size_t>* masks;
        Bounds bounds = {};
        Bounds tile = {};  ///< In texture coordinates.
        gfx::Vec4 channel = {};
        Matrix toBuffer = {};
    };

    Clip* FindClip(const Node& mesh);
    void LayOutClips(const Model& model, const Options& options);
    void DrawMasks(gfx::Device& device, const ShaderCache& shaders, const Model& model, std::span<const Clip> clips);
    void DrawMesh(gfx::Device& device, const ShaderProgram& program, const Node& mesh, const Matrix& toClip) const;

    std::vector<gfx::TexturePtr> m_textures;
    std::vector<Clip> m_clips;
    gfx::TexturePtr m_maskBuffer;
};

}  // namespace puppet

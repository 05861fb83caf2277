#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/gfx/shader.h"
#include "host/gfx/state.h"

namespace gfx::gl {

class VertexStream;

/// A linked pair of stages, with the values that its uniforms hold.
struct Program {
    struct ConstantBank {
        int location = -1;
        Constants values{};
    };

    unsigned name = 0;  ///< 0 when it could not be linked.
    std::vector<int> samplers;
    bool writesSecondTarget = false;
    ConstantBank vertexConstants;
    ConstantBank pixelConstants;
    int viewportLocation = -1;
    Viewport viewport;
    int alphaReferenceLocation = -1;
    std::uint8_t alphaReference = 0;
};

/// Compiles shaders, links the programs that draws need and feeds their uniforms.
class Programs {
public:
    /// Builds the programs of the fixed stages, which any scene's draws can take, so that no frame has to.
    explicit Programs(VertexStream& stream);
    ~Programs();
    Programs(const Programs&) = delete;
    Programs& operator=(const Programs&) = delete;

    /// The compiler's complaints, which are logged once; empty when the shader compiles.
    const std::string& Check(const VertexShader& shader);
    const std::string& Check(const PixelShader& shader);

    /// Makes the program for this state current. Null when there can be none.
    const Program* Use(const RenderState& state, bool preTransformed);
    /// Builds the program for this state ahead of its first draw.
    void Prepare(const RenderState& state, bool preTransformed);
    /// The programs built so far, those that could not be linked too.
    std::size_t Count() const { return m_programs.size(); }

private:
    struct Key {
        std::size_t vertexShader = 0;
        std::size_t pixelShader = 0;
        bool preTransformed = false;
        Compare alphaTest = Compare::Always;
        Combine color = Combine::Diffuse;
        Combine alpha = Combine::Diffuse;
        /// Every pixel constant that the shader reads is zero: the program is built with zeros in
        /// their place, which software rasterisers can take a faster path for.
        bool zeroConstants = false;
        auto operator<=>(const Key&) const = default;
    };

    Key KeyOf(const RenderState& state, bool preTransformed);
    bool ReadsOnlyZeros(const PixelShader* shader, const Constants& values);
    /// Builds the program when there is none yet; that leaves no program current.
    Program& Find(const Key& key, const RenderState& state);
    Program Build(const Key& key, const RenderState& state);
    void SetUniforms(Program& program, const RenderState& state);
    void SetConstants(Program::ConstantBank& bank, const Constants& values);

    VertexStream& m_stream;
    std::unordered_map<std::size_t, std::string> m_vertexErrors;
    std::unordered_map<std::size_t, std::string> m_pixelErrors;
    std::unordered_map<std::size_t, std::uint32_t> m_constantsRead;  ///< By pixel shader.
    std::map<Key, Program> m_programs;
    Key m_currentKey;
    Program* m_current = nullptr;
};

}  // namespace gfx::gl

/*
 * Builds the shader texts for the mask pass and the mesh pass and compiles them once. Two vertex
 * shaders serve the six mesh variants, which differ in clipping and in premultiplied alpha. The
 * texts rely on the registers, constants and texture slots that the renderer fills, so both have
 * to change together.
 */
#include <string>

#include "host/gfx/device.h"
#include "host/puppet/renderer.h"
#include "host/zel/log.h"

namespace puppet {
namespace {

/// `clipMatrix` is the first register of the matrix that gives the clip point.
std::string VertexSource(int clipMatrix) {
    // With 0 the second point is the clip position itself, which the mask shader compares with its
    // tile; with 4 it is the place in the mask buffer.
    return R"(void main() {
    vec4 position = vec4(aPosition.xy, 0.0, 1.0);
    oPosition = MulRows(position, 0);
    vTexCoord = vec2(aTexCoord.x, 1.0 - aTexCoord.y);
    vTexCoord1 = MulRows(position, )" +
           std::to_string(clipMatrix) + ");\n}";
}

constexpr char kMaskSource[] = R"(void main() {
    vec2 point = vTexCoord1.xy / vTexCoord1.w;
    vec2 inside = step(pc[0].xy, point) * step(point, pc[0].zw);
    oColor = pc[1] * texture(s0, vTexCoord).a * inside.x * inside.y;
})";

std::string MeshSource(ShaderCache::Clipping clipping, bool premultiplied) {
    std::string source = "void main() {\n    oColor = texture(s0, vTexCoord) * pc[0];\n";
    // Comes before the cover, so that colour and alpha are each scaled by the cover just once.
    if (!premultiplied)
        source += "    oColor.rgb *= oColor.a;\n";
    if (clipping != ShaderCache::Clipping::None) {
        // The buffer stays white where no mask fell, so one minus the sample is the cover, and the
        // dot product picks the clip's channel.
        source += "    float cover = dot(1.0 - texture(s1, vTexCoord1.xy / vTexCoord1.w), pc[1]);\n";
        source += clipping == ShaderCache::Clipping::Inside ? "    oColor *= cover;\n" : "    oColor *= 1.0 - cover;\n";
    }
    return source + "}";
}

}  // namespace

void ShaderCache::Setup(gfx::Device& device) {
    if (m_ready)
        return;
    m_ready = CreateShaders(device);
    if (!m_ready)
        zel_log_warning("puppet", "[CSM][E]CreateShader failed\n");
}

bool ShaderCache::CreateShaders(gfx::Device& device) {
    constexpr const char* kPixelNames[2][3] = {{"Normal", "Masked", "MaskedInverted"},
                                               {"Premult", "MaskedPremult", "MaskedInvertedPremult"}};
    m_mask = {device.CreateVertexShader("SetUpMask", VertexSource(0)),
              device.CreatePixelShader("SetUpMask", kMaskSource)};
    const auto normal = device.CreateVertexShader("Normal", VertexSource(0));
    const auto masked = device.CreateVertexShader("Masked", VertexSource(4));
    bool complete = m_mask.vertex && m_mask.pixel && normal && masked;
    for (const bool premultiplied : {false, true}) {
        for (const Clipping clipping : {Clipping::None, Clipping::Inside, Clipping::Outside}) {
            const auto index = static_cast<std::size_t>(clipping);
            const auto pixel =
                device.CreatePixelShader(kPixelNames[premultiplied][index], MeshSource(clipping, premultiplied));
            m_meshes[premultiplied][index] = {clipping == Clipping::None ? normal : masked, pixel};
            // A failure does not stop the loop, but m_ready stays false and the next Setup makes
            // every shader again.
            complete = complete && pixel;
        }
    }
    return complete;
}

}  // namespace puppet

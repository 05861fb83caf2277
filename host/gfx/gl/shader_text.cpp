/*
 * Builds the GLSL text of both stages by setting a shader's source between a head of declarations
 * and a generated main. Renamed turns the source's own main into ShaderMain, which the generated
 * main calls between setting defaults and adjusting the results. The fixed sources use names that
 * just the heads declare, so they have to go through VertexStageText and PixelStageText as well.
 * PixelConstantsRead and WritesSecondTarget search the source as plain text, and their answers
 * decide what PixelStageText adds.
 */
#include "host/gfx/gl/shader_text.h"

#include <cctype>
#include <charconv>

namespace gfx::gl {
namespace {

static_assert(kConstantCount == 32 && kSamplerCount == 8, "The declarations below spell these out.");

// DotRows takes the dot product of p with each of four constants, while MulRows adds up the
// constants weighted by p.x to p.w. The same matrix must therefore be stored transposed for one as
// against the other.
constexpr std::string_view kVertexHead = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aTexCoord;
out vec4 vColor;
out vec2 vTexCoord;
out vec4 vTexCoord1;
uniform vec4 vc[32];
uniform vec4 hostViewport; // left, top, 1 / width, 1 / height
vec4 oPosition;
#define DotRows(p, r) vec4(dot(p, vc[r]), dot(p, vc[(r) + 1]), dot(p, vc[(r) + 2]), dot(p, vc[(r) + 3]))
#define MulRows(p, r) (mat4(vc[r], vc[(r) + 1], vc[(r) + 2], vc[(r) + 3]) * (p))
)";

// Targets are stored with their top row first, so y is turned over here, and only the present
// turns it back. Half a pixel moves our pixel centres onto OpenGL's.
constexpr std::string_view kVertexMain = R"(
void main() {
    oPosition = aPosition;
    vColor = aColor;
    vTexCoord = aTexCoord;
    vTexCoord1 = vec4(0.0);
    ShaderMain();
    vColor = clamp(vColor, 0.0, 1.0);
    gl_Position = vec4(vec2(oPosition.x, -oPosition.y) + hostViewport.zw * oPosition.w,
                       2.0 * oPosition.z - oPosition.w, oPosition.w);
}
)";

// Empty, because kVertexMain has already copied the attributes to the outputs before it calls
// ShaderMain.
constexpr std::string_view kPassThroughSource = "void main() {}";

constexpr std::string_view kPreTransformedSource = R"(
void main() {
    vec2 clip = (aPosition.xy - hostViewport.xy) * hostViewport.zw * 2.0 - 1.0;
    oPosition = vec4(clip.x, -clip.y, aPosition.z, 1.0) / (aPosition.w == 0.0 ? 1.0 : aPosition.w);
}
)";

constexpr std::string_view kPixelHead = R"(#version 330 core
in vec4 vColor;
in vec2 vTexCoord;
in vec4 vTexCoord1;
uniform sampler2D s0, s1, s2, s3, s4, s5, s6, s7;
uniform float hostAlphaReference;
layout(location = 0) out vec4 oColor;
)";

constexpr std::string_view kPixelConstants = "uniform vec4 pc[32];\n";
constexpr std::string_view kZeroPixelConstants = "const vec4 pc[32] = vec4[32](vec4(0.0)";
constexpr std::string_view kZeroPixelConstant = ", vec4(0.0)";
constexpr std::string_view kConstantsName = "pc";

constexpr std::string_view kSecondOutput = "layout(location = 1) out vec4 oColor1;\n";

/// Indexed by `Compare`, from `Never`.
constexpr std::string_view kAlphaConditions[] = {"false", "a < r", "a == r", "a <= r", "a > r", "a != r", "a >= r"};

/// Indexed by `Combine`.
constexpr std::string_view kCombinations[] = {"(texel * vColor)", "texel", "vColor"};

/// The compiler's messages count lines from the start of the shader's own text.
std::string Renamed(std::string_view source) {
    // The line break before #undef is needed because a source may end without one. The heads start
    // with #version, which GLSL wants first, so a source cannot bring its own.
    return std::string("#define main ShaderMain\n#line 1\n").append(source).append("\n#undef main\n");
}

}  // namespace

// The main added at the end also takes depth from 0..w to OpenGL's -w..w: z 0.25 with w 1 becomes
// -0.5.
std::string VertexStageText(std::string_view source) {
    return std::string(kVertexHead).append(Renamed(source)).append(kVertexMain);
}

std::string PixelStageText(std::string_view source, Compare alphaTest, bool zeroConstants) {
    std::string text(kPixelHead);
    if (zeroConstants) {
        text += kZeroPixelConstants;
        // Starts at 1 because kZeroPixelConstants already holds the first element; the initialiser
        // needs exactly 32.
        for (int index = 1; index < kConstantCount; ++index)
            text += kZeroPixelConstant;
        text += ");\n";
    } else {
        text += kPixelConstants;
    }
    if (WritesSecondTarget(source))
        text += kSecondOutput;
    text += Renamed(source) + "void main() {\n    ShaderMain();\n";
    // A software rasteriser's fast path for plain 2D draws takes programs that only multiply, and
    // then misreads their uniforms. The targets' formats clamp anyway; a clamp in the text keeps a
    // program that reads constants off that path.
    if (!zeroConstants && PixelConstantsRead(source) != 0)
        text += "    oColor = clamp(oColor, 0.0, 1.0);\n";
    if (alphaTest != Compare::Always) {
        // Alpha is brought to whole steps of 0 to 255 first, so that equality can hold: 0.2
        // becomes 51 and equals a reference of 51. Always has no entry in the table and is kept
        // out by the check above.
        text += "    float a = round(clamp(oColor.a, 0.0, 1.0) * 255.0), r = hostAlphaReference;\n    if (!(";
        text += kAlphaConditions[static_cast<int>(alphaTest) - static_cast<int>(Compare::Never)];
        text += ")) discard;\n";
    }
    return text + "}\n";
}

// Gives one bit for each constant named with a literal index, and all bits as soon as a use cannot
// be told. "pc[3] + pc[10]" gives 8 + 1024 = 1032, while "pc[i]" or "pc[ 3]" gives all. Names that
// merely contain the letters, such as "vpc" or "pcs", are passed over.
std::uint32_t PixelConstantsRead(std::string_view source) {
    constexpr std::uint32_t kAll = ~std::uint32_t{0};
    const auto isNamePart = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    std::uint32_t read = 0;
    for (std::size_t at = source.find(kConstantsName); at != std::string_view::npos;
         at = source.find(kConstantsName, at + kConstantsName.size())) {
        if (at > 0 && isNamePart(source[at - 1]))
            continue;
        const std::string_view rest = source.substr(at + kConstantsName.size());
        if (!rest.empty() && isNamePart(rest.front()))
            continue;
        if (rest.empty() || rest.front() != '[')
            return kAll;
        int index = 0;
        const char* const end = rest.data() + rest.size();
        const auto [last, error] = std::from_chars(rest.data() + 1, end, index);
        // The test against end comes before last is read, and the range check keeps the shift
        // below within 32 bits.
        if (error != std::errc{} || last == end || *last != ']' || index < 0 || index >= kConstantCount)
            return kAll;
        read |= std::uint32_t{1} << index;
    }
    return read;
}

bool WritesSecondTarget(std::string_view pixelSource) {
    return pixelSource.find("oColor1") != std::string_view::npos;
}

std::string_view FixedVertexSource(bool preTransformed) {
    return preTransformed ? kPreTransformedSource : kPassThroughSource;
}

// Entry 0 for colour and entry 2 for alpha give vec4((texel * vColor).rgb, vColor.a). The text
// names neither pc nor oColor1, so PixelStageText adds no clamp and no second output.
std::string FixedPixelSource(const CombineState& combine) {
    return std::string("void main() { vec4 texel = texture(s0, vTexCoord); oColor = vec4(")
        .append(kCombinations[static_cast<int>(combine.color)])
        .append(".rgb, ")
        .append(kCombinations[static_cast<int>(combine.alpha)])
        .append(".a); }");
}

}  // namespace gfx::gl

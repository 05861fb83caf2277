/*
 * Builds, caches and selects the linked program for a render state. KeyOf reduces the state to
 * what changes the shader text, Find looks the key up or has Build link a program for it, and Use
 * makes that program current and sends the uniforms that differ from those it last had. Building
 * leaves the new program in use, so the stream is flushed before a draw's key may lead to a build.
 * Shaders that don't compile are replaced by the fixed ones.
 */
#include "host/gfx/gl/programs.h"

#include <epoxy/gl.h>

#include <cstring>

#include "host/gfx/gl/driver_turn.h"
#include "host/gfx/gl/shader_text.h"
#include "host/gfx/gl/vertex_stream.h"
#include "host/zel/log.h"

namespace gfx::gl {
namespace {

constexpr GLsizei kLongestInfoLog = 4096;

// Serves shaders and programs alike, as both GL calls have the same signature. GL's length leaves
// out the terminating null, so the resize keeps just the text; a longer log is cut off at the
// buffer's size.
std::string ReadInfoLog(PFNGLGETSHADERINFOLOGPROC read, GLuint name) {
    std::string text(kLongestInfoLog, '\0');
    GLsizei length = 0;
    read(name, kLongestInfoLog, &length, text.data());
    text.resize(length);
    return text.empty() ? "no reason given" : text;
}

/// One compiled stage.
class Stage {
public:
    Stage(GLenum type, const std::string& text) : m_name(glCreateShader(type)) {
        const char* source = text.c_str();
        glShaderSource(m_name, 1, &source, nullptr);
        glCompileShader(m_name);
    }
    // Deleting a shader that is still attached just marks it: GL frees it once the program that
    // holds it goes.
    ~Stage() { glDeleteShader(m_name); }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    GLuint Name() const { return m_name; }

    std::string LogErrors(const Shader& shader) const {
        GLint compiled = GL_FALSE;
        glGetShaderiv(m_name, GL_COMPILE_STATUS, &compiled);
        if (compiled)
            return {};
        std::string errors = ReadInfoLog(glGetShaderInfoLog, m_name);
        zel_log_warning("gfx", "The shader \"%s\" does not compile: %s", shader.Name().c_str(), errors.c_str());
        return errors;
    }

private:
    GLuint m_name;
};

const char* NameOf(const Shader* shader) {
    return shader ? shader->Name().c_str() : "none";
}

/// Leaves the program in use.
void FindUniforms(Program& program) {
    const DriverTurn driver;
    glUseProgram(program.name);
    program.vertexConstants.location = glGetUniformLocation(program.name, "vc");
    program.pixelConstants.location = glGetUniformLocation(program.name, "pc");
    program.viewportLocation = glGetUniformLocation(program.name, "hostViewport");
    program.alphaReferenceLocation = glGetUniformLocation(program.name, "hostAlphaReference");
    for (int stage = 0; stage < kSamplerCount; ++stage) {
        const GLint location = glGetUniformLocation(program.name, ("s" + std::to_string(stage)).c_str());
        // GL gives -1 for a sampler that the program doesn't use. The unit is part of the
        // program's own state, so setting it once is enough: `s3` reads unit 3 from then on.
        if (location >= 0) {
            glUniform1i(location, stage);
            program.samplers.push_back(stage);
        }
    }
}

/// Whether a draw without a pixel shader leaves anything of its texture behind: one that writes no colour and tests
/// no alpha changes only depth and stencil, wherever it covers, so it samples nothing (a software rasteriser would
/// sample every pixel that it covers all the same).
bool ShowsTexels(const RenderState& state) {
    return state.colorWriteMask != kWriteNone || state.alphaTest.enabled;
}

}  // namespace

// Links the programs of draws without shaders at the start, so that their first draw finds them
// ready. These keys name no shader, so Build takes nothing from the empty state. They set
// `zeroConstants` because KeyOf does so for each draw without a pixel shader; otherwise no such
// draw would find them.
Programs::Programs(VertexStream& stream) : m_stream(stream) {
    for (const bool preTransformed : {false, true}) {
        // Untextured draws take the vertex colour alone; textured ones combine as a state does unless told otherwise.
        const Key untextured{.preTransformed = preTransformed, .zeroConstants = true};
        const Key textured{.preTransformed = preTransformed,
                           .color = CombineState{}.color,
                           .alpha = CombineState{}.alpha,
                           .zeroConstants = true};
        for (const Key& key : {untextured, textured})
            Find(key, RenderState{});
    }
    glUseProgram(0);
}

Programs::~Programs() {
    // A program in use would just be marked for deletion, so it is put out of use first.
    glUseProgram(0);
    for (const auto& [key, program] : m_programs)
        glDeleteProgram(program.name);
}

// Compiles a shader the first time its id is seen and remembers the outcome, so a broken one is
// logged once here. An empty string means that it compiled.
const std::string& Programs::Check(const VertexShader& shader) {
    const auto [entry, isNew] = m_vertexErrors.try_emplace(shader.Id());
    if (isNew) {
        const DriverTurn driver;
        entry->second = Stage(GL_VERTEX_SHADER, VertexStageText(shader.Source())).LogErrors(shader);
    }
    return entry->second;
}

const std::string& Programs::Check(const PixelShader& shader) {
    const auto [entry, isNew] = m_pixelErrors.try_emplace(shader.Id());
    if (isNew) {
        const DriverTurn driver;
        entry->second = Stage(GL_FRAGMENT_SHADER, PixelStageText(shader.Source(), Compare::Always)).LogErrors(shader);
    }
    return entry->second;
}

const Program* Programs::Use(const RenderState& state, bool preTransformed) {
    const Key key = KeyOf(state, preTransformed);
    if (!m_current || key != m_currentKey) {
        // Flushed while the old program is still in use, because both Find and glUseProgram may
        // change it.
        m_stream.Flush();
        Program& program = Find(key, state);
        m_currentKey = key;
        m_current = &program;
        const DriverTurn driver;
        glUseProgram(m_current->name);
    }
    // A failed link stays cached with the name 0, so later draws with this key get null without
    // another try.
    if (m_current->name == 0)
        return nullptr;
    SetUniforms(*m_current, state);
    return m_current;
}

void Programs::Prepare(const RenderState& state, bool preTransformed) {
    const Key key = KeyOf(state, preTransformed);
    if (m_programs.contains(key))
        return;
    m_stream.Flush();
    Find(key, state);
}

Program& Programs::Find(const Key& key, const RenderState& state) {
    auto found = m_programs.find(key);
    if (found == m_programs.end()) {
        found = m_programs.emplace(key, Build(key, state)).first;
        // Build may have left another program in use. Forgetting the current one makes the next
        // Use call glUseProgram, even for an unchanged key.
        m_current = nullptr;
    }
    return found->second;
}

// Two states with the same key share a program, so whatever Build reads must be in the key. A
// pre-transformed draw drops its vertex shader, and a textured draw that shows no texels shares
// the untextured program. The alpha test's function is in the key, while its reference is a
// uniform.
Programs::Key Programs::KeyOf(const RenderState& state, bool preTransformed) {
    Key key{.preTransformed = preTransformed};
    if (state.vertexShader && !preTransformed)
        key.vertexShader = state.vertexShader->Id();
    if (state.pixelShader) {
        key.pixelShader = state.pixelShader->Id();
    } else if (state.textures[0] && ShowsTexels(state)) {
        key.color = state.combine.color;
        key.alpha = state.combine.alpha;
    }
    if (state.alphaTest.enabled)
        key.alphaTest = state.alphaTest.function;
    key.zeroConstants = ReadsOnlyZeros(state.pixelShader.get(), state.pixelConstants);
    return key;
}

bool Programs::ReadsOnlyZeros(const PixelShader* shader, const Constants& values) {
    if (!shader)
        return true;
    const auto [entry, isNew] = m_constantsRead.try_emplace(shader->Id());
    if (isNew)
        entry->second = PixelConstantsRead(shader->Source());
    // Bit n of the mask stands for constant n. With a mask of 5 the shader reads constants 0 and
    // 2, so a value in constant 1 doesn't matter, while one in constant 2 gives a different key
    // and program.
    for (int index = 0; index < kConstantCount; ++index) {
        if (entry->second >> index & 1 && values[index] != Vec4{})
            return false;
    }
    return true;
}

Program Programs::Build(const Key& key, const RenderState& state) {
    // Null here selects the fixed source below. Check compiles a shader by itself, so that its
    // errors are told apart from those of linking; the stage that is linked is compiled again with
    // the key's alpha test.
    const VertexShader* vertex =
        key.vertexShader && Check(*state.vertexShader).empty() ? state.vertexShader.get() : nullptr;
    const PixelShader* pixel = key.pixelShader && Check(*state.pixelShader).empty() ? state.pixelShader.get() : nullptr;
    // What stands in for a failed pixel shader must not depend on state that is not in the key.
    const CombineState combine = key.pixelShader ? CombineState{} : CombineState{key.color, key.alpha};
    const std::string pixelSource = pixel ? pixel->Source() : FixedPixelSource(combine);
    const std::string vertexText = VertexStageText(vertex ? vertex->Source() : FixedVertexSource(key.preTransformed));
    const std::string pixelText = PixelStageText(pixelSource, key.alphaTest, key.zeroConstants);
    const bool writesSecondTarget = WritesSecondTarget(pixelSource);

    Program program{.writesSecondTarget = writesSecondTarget};
    GLint linked = GL_FALSE;
    {
        // The driver's compiling and linking; the texts above are ours.
        const DriverTurn driver;
        const Stage vertexStage(GL_VERTEX_SHADER, vertexText);
        const Stage pixelStage(GL_FRAGMENT_SHADER, pixelText);
        program.name = glCreateProgram();
        glAttachShader(program.name, vertexStage.Name());
        glAttachShader(program.name, pixelStage.Name());
        glLinkProgram(program.name);
        glGetProgramiv(program.name, GL_LINK_STATUS, &linked);
    }
    if (!linked) {
        const DriverTurn driver;
        zel_log_warning("gfx", "The shaders \"%s\" and \"%s\" do not link: %s", NameOf(vertex), NameOf(pixel),
                        ReadInfoLog(glGetProgramInfoLog, program.name).c_str());
        glDeleteProgram(program.name);
        // The empty program goes into the cache like any other, and Use reports it as null.
        return {};
    }
    FindUniforms(program);
    return program;
}

// Needs the program in use, since glUniform calls write to the current one. Last values are kept
// for each program because GL keeps uniforms that way too.
void Programs::SetUniforms(Program& program, const RenderState& state) {
    SetConstants(program.vertexConstants, state.vertexConstants);
    SetConstants(program.pixelConstants, state.pixelConstants);
    if (const Viewport& viewport = state.viewport; m_stream.Update(program.viewport, viewport)) {
        const DriverTurn driver;
        // Sends the reciprocals of the size: 640 by 480 becomes 1/640 and 1/480.
        glUniform4f(program.viewportLocation, static_cast<float>(viewport.x), static_cast<float>(viewport.y),
                    1.0f / static_cast<float>(viewport.width), 1.0f / static_cast<float>(viewport.height));
    }
    if (program.alphaReferenceLocation >= 0 && m_stream.Update(program.alphaReference, state.alphaTest.reference)) {
        const DriverTurn driver;
        glUniform1f(program.alphaReferenceLocation, program.alphaReference);
    }
}

void Programs::SetConstants(Program::ConstantBank& bank, const Constants& values) {
    if (bank.location < 0 || std::memcmp(&bank.values, &values, sizeof values) == 0)
        return;
    int count = kConstantCount;
    // Drops the unchanged tail: if constant 5 is the last to differ, `count` ends at 6 and
    // constants 0 to 5 are sent. The comparison above found a difference, so the loop stops before
    // `count` reaches 0.
    while (std::memcmp(&bank.values[count - 1], &values[count - 1], sizeof(Vec4)) == 0)
        --count;
    // Comes before the new values, so that what the stream holds is drawn with the old ones.
    m_stream.Flush();
    bank.values = values;
    const DriverTurn driver;
    glUniform4fv(bank.location, count, values.front().data());
}

}  // namespace gfx::gl

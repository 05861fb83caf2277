/*
 * Puts a check in front of the OpenGL loader's function pointers, so that a driver call made
 * outside a `DriverTurn` is logged. `WatchDriverTurns` goes down a fixed list, and for each entry
 * an instance of `Watched` saves the pointer in the loader's table and puts its own `Call` there
 * instead. From then on a call by the usual name lands in `Call`, which looks for a turn and
 * passes the arguments on. A missing turn is only reported: the call goes through either way.
 */
#include "host/gfx/gl/turn_watch.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "host/gfx/gl/driver_turn.h"
#include "host/zel/log.h"

namespace gfx::gl {
namespace {

std::mutex g_mutex;
// The views point at string literals, which live as long as the program. A list that is not empty
// also marks that the watches are in place.
std::vector<std::string_view> g_watched;

/// Stands in an entry point's place in the loader's table, `Slot`, in front of what the table held. The table first
/// holds a stub of the loader's, which looks the driver's entry point up at its first call and writes it into the
/// table: that first call goes through the stub with the table as it was, and the watch then stands in front of what
/// the stub wrote.
template <auto Slot, typename Function = std::remove_pointer_t<std::remove_pointer_t<decltype(Slot)>>>
class Watched;

// Takes the entry point's type apart, so that `Call` has the type that the table's pointer needs.
// Since `Slot` is a template argument, each entry point has statics of its own, even where two
// share a signature, as `glEnable` and `glDisable` do.
template <auto Slot, typename Result, typename... Arguments>
class Watched<Slot, Result(Arguments...)> {
public:
    // Must run once for a slot: a second run would save `Call` itself in `s_next`, and the next
    // call would call itself without end.
    static void Install(std::string_view name) {
        s_name = name;
        s_next = *Slot;
        *Slot = &Call;
    }

private:
    using Pointer = Result (*)(Arguments...);

    /// Puts the watch back in front of the entry point that the loader's stub wrote into the table.
    struct StandInFront {
        // Runs once the stub has returned. If the slot was resolved before `Install`, the table
        // still holds the driver's pointer here, and the same steps just save it again.
        ~StandInFront() {
            s_next = *Slot;
            *Slot = &Call;
            s_resolved = true;
        }
    };

    static Result Call(Arguments... arguments) {
        // The turn is looked at first, so a call inside one does not use up the warning.
        // `exchange` gives false to a single caller, so threads that get here together log one
        // line between them.
        if (!DriverTurn::IsHeld() && !s_warned.exchange(true))
            zel_log_warning("gfx", "%.*s was called outside a turn in the graphics driver",
                            static_cast<int>(s_name.size()), s_name.data());
        if (s_resolved)
            return s_next(arguments...);
        const Pointer stub = s_next;
        *Slot = stub;
        // A guard rather than code after the call, so that the result can be returned directly and
        // a `Result` of void needs no case of its own.
        const StandInFront standInFront;
        return stub(arguments...);
    }

    static inline std::string_view s_name;
    static inline Pointer s_next = nullptr;
    static inline bool s_resolved = false;
    static inline std::atomic<bool> s_warned = false;
};

template <auto Slot>
void Watch(std::string_view name) {
    Watched<Slot>::Install(name);
    g_watched.push_back(name);
}

}  // namespace

void WatchDriverTurns() {
    const std::scoped_lock lock(g_mutex);
    // Keeps `Install` from running twice on a slot.
    if (!g_watched.empty())
        return;
    // A slot may stand in this list only once. Its text must agree with it, since the warning and
    // `IsWatched` know only the text. An entry point that is not listed goes unchecked.
    Watch<&glActiveTexture>("glActiveTexture");
    Watch<&glAttachShader>("glAttachShader");
    Watch<&glBindBuffer>("glBindBuffer");
    Watch<&glBindFramebuffer>("glBindFramebuffer");
    Watch<&glBindRenderbuffer>("glBindRenderbuffer");
    Watch<&glBindSampler>("glBindSampler");
    Watch<&glBindTexture>("glBindTexture");
    Watch<&glBindVertexArray>("glBindVertexArray");
    Watch<&glBlendEquationSeparate>("glBlendEquationSeparate");
    Watch<&glBlendFuncSeparate>("glBlendFuncSeparate");
    Watch<&glBlitFramebuffer>("glBlitFramebuffer");
    Watch<&glBufferData>("glBufferData");
    Watch<&glCheckFramebufferStatus>("glCheckFramebufferStatus");
    Watch<&glClear>("glClear");
    Watch<&glClearBufferfv>("glClearBufferfv");
    Watch<&glClearColor>("glClearColor");
    Watch<&glClearDepth>("glClearDepth");
    Watch<&glClearStencil>("glClearStencil");
    Watch<&glClientWaitSync>("glClientWaitSync");
    Watch<&glColorMaski>("glColorMaski");
    Watch<&glCompileShader>("glCompileShader");
    Watch<&glCompressedTexImage2D>("glCompressedTexImage2D");
    Watch<&glCompressedTexSubImage2D>("glCompressedTexSubImage2D");
    Watch<&glCreateProgram>("glCreateProgram");
    Watch<&glCreateShader>("glCreateShader");
    Watch<&glCullFace>("glCullFace");
    Watch<&glDeleteBuffers>("glDeleteBuffers");
    Watch<&glDeleteFramebuffers>("glDeleteFramebuffers");
    Watch<&glDeleteProgram>("glDeleteProgram");
    Watch<&glDeleteRenderbuffers>("glDeleteRenderbuffers");
    Watch<&glDeleteSamplers>("glDeleteSamplers");
    Watch<&glDeleteShader>("glDeleteShader");
    Watch<&glDeleteSync>("glDeleteSync");
    Watch<&glDeleteTextures>("glDeleteTextures");
    Watch<&glDeleteVertexArrays>("glDeleteVertexArrays");
    Watch<&glDepthFunc>("glDepthFunc");
    Watch<&glDepthMask>("glDepthMask");
    Watch<&glDepthRange>("glDepthRange");
    Watch<&glDisable>("glDisable");
    Watch<&glDisableVertexAttribArray>("glDisableVertexAttribArray");
    Watch<&glDrawArrays>("glDrawArrays");
    Watch<&glDrawBuffers>("glDrawBuffers");
    Watch<&glEnable>("glEnable");
    Watch<&glEnableVertexAttribArray>("glEnableVertexAttribArray");
    Watch<&glFenceSync>("glFenceSync");
    Watch<&glFinish>("glFinish");
    Watch<&glFlush>("glFlush");
    Watch<&glFramebufferRenderbuffer>("glFramebufferRenderbuffer");
    Watch<&glFramebufferTexture2D>("glFramebufferTexture2D");
    Watch<&glGenBuffers>("glGenBuffers");
    Watch<&glGenFramebuffers>("glGenFramebuffers");
    Watch<&glGenRenderbuffers>("glGenRenderbuffers");
    Watch<&glGenSamplers>("glGenSamplers");
    Watch<&glGenTextures>("glGenTextures");
    Watch<&glGenVertexArrays>("glGenVertexArrays");
    // Capitals sort before small letters here, so this follows `glGenVertexArrays`.
    Watch<&glGenerateMipmap>("glGenerateMipmap");
    Watch<&glGetFloatv>("glGetFloatv");
    Watch<&glGetProgramiv>("glGetProgramiv");
    Watch<&glGetShaderiv>("glGetShaderiv");
    Watch<&glGetUniformLocation>("glGetUniformLocation");
    Watch<&glLinkProgram>("glLinkProgram");
    Watch<&glMapBufferRange>("glMapBufferRange");
    Watch<&glPixelStorei>("glPixelStorei");
    Watch<&glReadBuffer>("glReadBuffer");
    Watch<&glReadPixels>("glReadPixels");
    Watch<&glRenderbufferStorage>("glRenderbufferStorage");
    Watch<&glSamplerParameterf>("glSamplerParameterf");
    Watch<&glSamplerParameteri>("glSamplerParameteri");
    Watch<&glScissor>("glScissor");
    Watch<&glShaderSource>("glShaderSource");
    Watch<&glStencilFunc>("glStencilFunc");
    Watch<&glStencilMask>("glStencilMask");
    Watch<&glStencilOp>("glStencilOp");
    Watch<&glTexImage2D>("glTexImage2D");
    Watch<&glTexParameteri>("glTexParameteri");
    Watch<&glTexParameteriv>("glTexParameteriv");
    Watch<&glTexSubImage2D>("glTexSubImage2D");
    Watch<&glUniform1f>("glUniform1f");
    Watch<&glUniform1i>("glUniform1i");
    Watch<&glUniform4f>("glUniform4f");
    Watch<&glUniform4fv>("glUniform4fv");
    Watch<&glUnmapBuffer>("glUnmapBuffer");
    Watch<&glUseProgram>("glUseProgram");
    Watch<&glVertexAttrib4f>("glVertexAttrib4f");
    Watch<&glVertexAttribPointer>("glVertexAttribPointer");
    Watch<&glViewport>("glViewport");
}

// Compares whole names, case included, and is false for every name until `WatchDriverTurns` has
// run.
bool IsWatched(std::string_view name) {
    const std::scoped_lock lock(g_mutex);
    return std::ranges::find(g_watched, name) != g_watched.end();
}

}  // namespace gfx::gl

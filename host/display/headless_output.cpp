/*
 * Gives OpenGL contexts through EGL on Mesa's surfaceless platform, so that drawing works with no
 * desktop. The factory opens an output, which creates its context, reads the renderer's name while
 * that is current and lets it go again for whichever thread draws. Further contexts for other
 * threads share its objects, while the window calls succeed or do nothing.
 */
#include <epoxy/egl.h>

#include <memory>

#include "host/display/output.h"

namespace display {
namespace {

// Pairs of name and value, ended by `EGL_NONE`. The output's context and the shared ones are made
// from the same list, so they agree in version and profile.
constexpr EGLint kContextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                         kGlMajorVersion,  //
                                         EGL_CONTEXT_MINOR_VERSION,
                                         kGlMinorVersion,  //
                                         EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                         EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                         EGL_NONE};

class HeadlessSharedContext final : public SharedContext {
public:
    HeadlessSharedContext(EGLDisplay display, EGLContext context) : m_display(display), m_context(context) {}
    ~HeadlessSharedContext() override { eglDestroyContext(m_display, m_context); }

    bool MakeCurrent() override {
        // EGL keeps the bound API for each thread and starts with OpenGL ES, so it is bound anew
        // here: the thread that takes this context may never have chosen OpenGL.
        return eglBindAPI(EGL_OPENGL_API) && eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context);
    }
    void ReleaseCurrent() override { eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT); }

private:
    EGLDisplay m_display;
    EGLContext m_context;
};

/// A context without any surface: pictures exist only in textures.
class HeadlessOutput final : public Output {
public:
    ~HeadlessOutput() override {
        // The EGL display is the process's own and stays initialised for the next context.
        if (m_context != EGL_NO_CONTEXT)
            eglDestroyContext(m_display, m_context);
    }

    bool Open() {
        // With `EGL_NO_DISPLAY` this asks for an extension of the EGL client itself, which has to
        // be known before a display of that platform can be requested.
        if (!epoxy_has_egl() || !epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
            return false;
        m_display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (m_display == EGL_NO_DISPLAY || !eglInitialize(m_display, nullptr, nullptr) || !eglBindAPI(EGL_OPENGL_API))
            return false;
        // No config is needed, as the context never meets a surface. The API bound just above
        // decides that this is an OpenGL context.
        m_context = eglCreateContext(m_display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, kContextAttributes);
        if (m_context == EGL_NO_CONTEXT || !Attach())
            return false;
        ReadRenderer();
        // A context can be current on one thread at a time; left attached here, it could not be
        // taken by another thread.
        Detach();
        return true;
    }

    bool MakeCurrent() override {
        return eglBindAPI(EGL_OPENGL_API) && eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context);
    }

    void ReleaseCurrent() override { eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT); }

    std::unique_ptr<SharedContext> CreateSharedContext() override {
        // Naming `m_context` as the third argument is what shares textures and buffers between the
        // two.
        const EGLContext shared = eglCreateContext(m_display, EGL_NO_CONFIG_KHR, m_context, kContextAttributes);
        if (shared == EGL_NO_CONTEXT)
            return nullptr;
        return std::make_unique<HeadlessSharedContext>(m_display, shared);
    }

    // Success lets `Window::Create` go on, and the empty size from `BindWindow` then says that
    // there is nothing to show.
    bool OpenWindow(const WindowDesc&) override { return true; }
    void CloseWindow(Screen) override {}
    std::optional<Size> BindWindow(Screen) override { return std::nullopt; }
    void Swap(Screen, bool) override {}
    int SwapRate() const override { return 0; }

private:
    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLContext m_context = EGL_NO_CONTEXT;
};

}  // namespace

std::shared_ptr<Output> CreateHeadlessOutput(std::string& error) {
    auto output = std::make_shared<HeadlessOutput>();
    if (output->Open())
        return output;
    error = "OpenGL 3.3 is not available without a display (it needs Mesa's EGL and drivers).";
    return nullptr;
}

}  // namespace display

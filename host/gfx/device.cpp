#include "host/gfx/device.h"

#include "host/gfx/capture.h"
#include "host/gfx/gl/gl_device.h"
#include "host/zel/log.h"

namespace gfx {

std::unique_ptr<Device> Device::Create() {
    if (gl::GlDevice::Current()) {
        zel_log_warning("gfx", "There is a graphics device already.");
        return nullptr;
    }
    auto output = display::AcquireOutput();
    if (!output || !output->Attach()) {
        zel_log_warning("gfx", "There is no OpenGL context to draw with.");
        return nullptr;
    }
    zel_log_info("gfx", "Drawing with %s.", output->Renderer().c_str());
    return std::make_unique<gl::GlDevice>(std::move(output));
}

Image CaptureScreen(display::Screen screen) {
    gl::GlDevice* device = gl::GlDevice::Current();
    return device ? device->Capture(screen) : Image();
}

}  // namespace gfx

/*
 * Wraps another device and hands each call to it, while this object keeps a draw state of its own
 * from the base class. The two states meet in two places. Clear and DrawVertices first overwrite
 * the wrapped device's state with the local one, and SetRenderTarget brings the viewport and
 * scissor back the other way. A derived class can override one call to watch or change it and
 * leave the others as they are.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/gfx/device.h"

namespace test {

/// Passes everything on to a device, with the state that each draw has here.
class ForwardingDevice : public gfx::Device {
public:
    // Only a reference is kept, so the wrapped device must outlive this object.
    explicit ForwardingDevice(gfx::Device& device) : m_device(device) {}

    gfx::SwapChainPtr CreateSwapChain(display::Window& window, int width, int height, bool verticalSync) override {
        return m_device.CreateSwapChain(window, width, height, verticalSync);
    }
    gfx::VertexShaderPtr CreateVertexShader(std::string_view name, std::string_view source,
                                            std::string* errors) override {
        return m_device.CreateVertexShader(name, source, errors);
    }
    gfx::PixelShaderPtr CreatePixelShader(std::string_view name, std::string_view source,
                                          std::string* errors) override {
        return m_device.CreatePixelShader(name, source, errors);
    }
    bool SetRenderTarget(int index, const gfx::Surface& target) override {
        const bool set = m_device.SetRenderTarget(index, target);
        // Takes over the rectangles that the wrapped device has after the call, whether or not it
        // succeeded. Without this, the next draw would copy the older local viewport and scissor
        // over them.
        State().viewport = m_device.State().viewport;
        State().scissor = m_device.State().scissor;
        return set;
    }
    const gfx::Surface& GetRenderTarget(int index) const override { return m_device.GetRenderTarget(index); }
    void SetDepthStencil(const gfx::DepthStencilPtr& surface) override { m_device.SetDepthStencil(surface); }
    const gfx::DepthStencilPtr& GetDepthStencil() const override { return m_device.GetDepthStencil(); }
    void Clear(const gfx::ClearValues& values) override {
        // The whole state is replaced, so a value written straight into the wrapped device's state
        // does not survive the next clear or draw.
        m_device.State() = State();
        m_device.Clear(values);
    }
    void DrawVertices(gfx::Primitive primitive, const gfx::VertexLayout& layout, std::span<const std::byte> vertices,
                      std::optional<std::span<const std::uint16_t>> indices) override {
        m_device.State() = State();
        m_device.DrawVertices(primitive, layout, vertices, indices);
    }
    // No state is copied for this call or for ColorFill: the wrapped device still has the state of
    // its last clear or draw, not later local changes.
    bool StretchRect(const gfx::Surface& source, const std::optional<gfx::Rect>& sourceRect,
                     const gfx::Surface& destination, const std::optional<gfx::Rect>& destinationRect,
                     gfx::Filter filter) override {
        return m_device.StretchRect(source, sourceRect, destination, destinationRect, filter);
    }
    bool ColorFill(const gfx::Surface& surface, const std::optional<gfx::Rect>& rect, gfx::Color color) override {
        return m_device.ColorFill(surface, rect, color);
    }
    void GenerateMips(const gfx::TexturePtr& texture) override { m_device.GenerateMips(texture); }
    gfx::Image ReadBack(const gfx::Surface& surface) override { return m_device.ReadBack(surface); }
    std::uint64_t AvailableTextureMemory() const override { return m_device.AvailableTextureMemory(); }

private:
    gfx::Device& m_device;
};

}  // namespace test

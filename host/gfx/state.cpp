/*
 * Copies matrices into vertex constants, and saves a device's state, render targets and depth
 * surface for as long as a guard lives.
 */
#include "host/gfx/state.h"

#include <algorithm>

#include "host/gfx/device.h"

namespace gfx {

void RenderState::SetVertexMatrix(int firstRegister, const float* matrix) {
    // at() throws past the last register, so of 32 constants 28 is the highest first one that
    // fits.
    constexpr int kOrder = 4;
    for (int row = 0; row < kOrder; ++row)
        std::copy_n(matrix + row * kOrder, kOrder, vertexConstants.at(firstRegister + row).begin());
}

StateGuard::StateGuard(Device& device)
    : m_device(device),
      m_state(device.State()),
      m_targets{device.GetRenderTarget(0), device.GetRenderTarget(1)},
      m_depthStencil(device.GetDepthStencil()) {}

StateGuard::~StateGuard() {
    for (int index = 0; index < kRenderTargetCount; ++index)
        m_device.SetRenderTarget(index, m_targets[index]);
    m_device.SetDepthStencil(m_depthStencil);
    // Put back last, so that it overwrites whatever the calls above changed in it.
    m_device.State() = std::move(m_state);
}

}  // namespace gfx

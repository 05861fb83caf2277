#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "qzio/hub/devices.h"
#include "scene/sub_monitor/layer_component.h"
#include "ui/touch/touch_button.h"

/// The on-screen ten-key. It opens alone for a scene that takes digits, with the standard keys or shuffled ones, and
/// from the common frame's small button. The game reads it as a second pad beside the cabinet's. On a shuffled pad
/// the keys show nothing when pressed, so that a PIN cannot be read off the screen.
class CSubMonitorTenKey final : public CSubMonitorProcess::CLayerComponent, public IO::IScreenTenKey {
public:
    static constexpr int kKeyCount = 14;
    static constexpr int kDoubleZeroKey = 10;
    static constexpr int kBlankKey = 11;
    static constexpr int kDeleteKey = 12;
    static constexpr int kStorageKey = 13;

    /// Standard (0, with the storage key), standard without it (1), or shuffled (anything else).
    enum class Mode { Standard = 0, StandardAlone = 1, Shuffled = 2 };

    static constexpr int kLayoutCount = 16;
    static constexpr int kStandardLayout = 0;
    static constexpr int kFirstShuffledLayout = 2;

    CSubMonitorTenKey();

    void Update() override;
    void Draw() override {}
    void PlayIn() override { Open(Mode::Standard); }
    void PlayOut() override;
    void HideImmediately() override;

    void Open(Mode mode);

    /// A finger lies on its panel. A hidden ten-key is never touched.
    bool IsTouched() const;
    /// The lowest key whose touch began in this frame.
    std::optional<int> GetTriggeredKey() const;
    const CMCTouchButton& GetButton(int key) const { return *m_keys[key]; }
    int GetLayout() const { return m_layout; }

    bool IsTriggered(int key) const override;
    bool IsDown(int key) const override;

private:
    int ChooseLayout(Mode mode) const;
    void SetKeysEnabled(bool enabled);

    std::array<std::unique_ptr<CMCTouchButton>, kKeyCount> m_keys;
    int m_layout = kStandardLayout;
};

namespace scene {

/// Row r holds the digit that each of the ten key positions shows; rows 0 and 1 are the standard 789/456/123/0.
extern const std::array<std::array<std::uint8_t, 10>, CSubMonitorTenKey::kLayoutCount> kTenKeyLayoutTable;

}  // namespace scene

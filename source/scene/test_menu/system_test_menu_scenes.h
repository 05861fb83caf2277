#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "scene/test_menu/test_menu_base.h"

/// "SYSTEM INFORMATION": the software's identification, the versions of the boot loader and of the platform, and
/// the cabinet's identity.
class CSystemInfoTestMenuScene final : public CBaseTestMenuScene {
private:
    bool OnAttach(const framework::SceneValue& param) override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;

    std::string m_softIdCode;
    std::array<std::string, 3> m_identities;
};

/// "UPDATE SETTINGS": after an update that asks for it, resets the coin options and the e-money prices, records
/// this software as the last boot and asks for a reboot. Once made it cannot be left.
class CUpdateSettingsTestMenuScene final : public CBaseTestMenuScene {
private:
    enum class Step { Ask, Confirm, Initialising, Done, Failed, NoModification };

    bool OnAttach(const framework::SceneValue& param) override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;

    /// Makes the update; false, and the last boot stays as it was, when a file or a record was not written.
    bool ResetSettings();

    Step m_step = Step::Ask;
    std::uint32_t m_stepFrames = 0;
    bool m_japanese = false;
    /// The parts that the update resets, as asked when the page opened; the list shows them to the end.
    std::uint32_t m_parts = 0;
};

namespace test_menu {

/// A cabinet identity such as a system id in groups of four, "ABCD-EFGH-IJ"; one that could not be read, which
/// begins with "-", stays as it is.
std::string GroupIdentity(const std::string& text);

}  // namespace test_menu

#pragma once

#include <string>
#include <vector>

#include "scene/test_menu/test_menu_base.h"

/// A library that the game links, and the lines of its licence.
struct LicenseEntry {
    std::string name;
    std::string address;
    std::vector<std::string> lines;
};

namespace test_menu {

/// The lines of a licence file, without carriage returns; the text after the last line feed is the last line.
std::vector<std::string> SplitLicenseLines(std::string text);

}  // namespace test_menu

/// "SOFTWARE LICENSE INFORMATION": the libraries that the game links, each with its licence.
class COpenSourceSoftwareLicenseTestMenuScene final : public CBaseTestMenuScene {
private:
    bool OnAttach(const framework::SceneValue& param) override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;

    void DrawEntry(const LicenseEntry& entry) const;

    std::vector<LicenseEntry> m_entries;
    int m_cursor = 0;
    int m_firstLine = 0;
};

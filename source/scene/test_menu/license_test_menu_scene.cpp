/*
 * Shows a list of libraries with an EXIT row below it and, under both, the licence of the chosen
 * one. OnAttach reads the licence files and cuts them into lines, so moving the cursor and drawing
 * need no file access. OnUpdate moves the cursor through the entries plus EXIT; OnDraw prints the
 * menu and passes the entry under the cursor to DrawEntry. The row equal to the entry count stands
 * for EXIT in both.
 */
#include "scene/test_menu/license_test_menu_scene.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/text/strings.h"
#include "qz2d/font/font_manager.h"

using namespace test_menu;

namespace {

using namespace TestMenuLayout;

struct LicenseSource {
    const char* name;
    const char* address;
    const char* path;
};
// The order here is the order of the menu rows, and each added entry moves the licence text one
// line down.
constexpr LicenseSource kLicenseSources[] = {
    {"SDL2", "https://www.libsdl.org/", "/data/license/license-sdl2.txt"},
    {"libepoxy", "https://github.com/anholt/libepoxy", "/data/license/license-epoxy.txt"},
    {"libpng", "http://www.libpng.org/pub/png/libpng.html", "/data/license/license-libpng.txt"},
    {"libjpeg-turbo", "https://libjpeg-turbo.org/", "/data/license/license-libjpeg-turbo.txt"},
    {"FreeType", "https://freetype.org/", "/data/license/license-freetype.txt"},
    {"FFmpeg", "https://ffmpeg.org/", "/data/license/license-ffmpeg.txt"},
    {"Rubber Band Library", "https://breakfastquay.com/rubberband/", "/data/license/license-rubberband.txt"},
    {"SQLite", "https://www.sqlite.org/", "/data/license/license-sqlite.txt"},
    {"OpenSSL", "https://www.openssl.org/", "/data/license/license-openssl.txt"},
    {"pugixml", "https://pugixml.org/", "/data/license/license-pugixml.txt"},
    {"libzip", "https://libzip.org/", "/data/license/license-libzip.txt"},
    {"libdeflate", "https://github.com/ebiggers/libdeflate", "/data/license/license-libdeflate.txt"},
    {"zlib", "https://zlib.net/", "/data/license/license-zlib.txt"},
    {"JSON for Modern C++", "https://github.com/nlohmann/json", "/data/license/license-nlohmann-json.txt"},
};

const char* const kEntryHelp[] = {"A/B BUTTON = SELECT ITEM", "TEST BUTTON = SELECT ITEM", nullptr};
const char* const kExitRowHelp[] = {"A/B BUTTON = SELECT ITEM", "TEST BUTTON = SELECT ITEM", "START BUTTON = EXIT",
                                    "SERVICE BUTTON = EXIT", nullptr};

constexpr int kTextY = 220;
constexpr int kBarX = 100;
constexpr int kRuleLength = 48;
/// Where the help lines begin, and the licence's lines end.
constexpr int kTextBottom = 1800;

}  // namespace

namespace test_menu {

// Removing the carriage returns first makes text with CR LF and text with LF alone split into the
// same lines.
std::vector<std::string> SplitLicenseLines(std::string text) {
    std::erase(text, '\r');
    return SplitString(text, "\n");
}

}  // namespace test_menu

bool COpenSourceSoftwareLicenseTestMenuScene::OnAttach(const framework::SceneValue& param) {
    CBaseTestMenuScene::OnAttach(param);
    SetTitle("SOFTWARE LICENSE INFORMATION");
    SetHelpLines(kEntryHelp);
    m_cursor = 0;
    m_firstLine = 0;
    // Without this a second attach would append the entries again.
    m_entries.clear();
    for (const LicenseSource& source : kLicenseSources) {
        const WholeFileResult file = ReadWholeFile(source.path);
        // Built from pointer and size, so the bytes need no closing zero, and an empty file.data
        // gives an empty text.
        std::string text(reinterpret_cast<const char*>(file.data.data()), file.data.size());
        m_entries.push_back({source.name, source.address, SplitLicenseLines(std::move(text))});
    }
    return true;
}

void COpenSourceSoftwareLicenseTestMenuScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    using namespace TestMenuKey;
    CBaseTestMenuScene::OnUpdate(childReturned, result);
    const int rows = static_cast<int>(m_entries.size()) + 1;
    if (TestMenuKeyRepeat & KEY_BT_A) {
        // Adding rows first avoids a negative remainder: 14 entries make 15 rows, and up from 0
        // gives 14, the EXIT row.
        m_cursor = (m_cursor + rows - 1) % rows;
        m_firstLine = 0;
    } else if (TestMenuKeyRepeat & (KEY_BT_B | KEY_TEST)) {
        m_cursor = (m_cursor + 1) % rows;
        m_firstLine = 0;
    }
    const bool onExit = m_cursor == rows - 1;
    // Chosen anew each frame because the execute key acts on the EXIT row alone.
    SetHelpLines(onExit ? kExitRowHelp : kEntryHelp);
    if (onExit && IsExecuteTriggered())
        Return();
}

void COpenSourceSoftwareLicenseTestMenuScene::OnDraw() {
    CBaseTestMenuScene::OnDraw();
    const int count = static_cast<int>(m_entries.size());
    // Runs one past the entries for EXIT; the test on row keeps m_entries from being read there.
    for (int row = 0; row <= count; ++row) {
        FontManager::PrintEx(
            kListX, kListY + kLineHeight * row, row == m_cursor ? TestMenuColor::kCursor : TestMenuColor::kNormal,
            FontManager::kDefaultFont, TextAlign::kLeft, "%s", row < count ? m_entries[row].name.c_str() : "EXIT");
    }
    if (m_cursor < count)
        DrawEntry(m_entries[m_cursor]);
}

void COpenSourceSoftwareLicenseTestMenuScene::DrawEntry(const LicenseEntry& entry) const {
    int y = kTextY + kLineHeight * static_cast<int>(m_entries.size());
    // Prints one line and moves y on. The bar is right-aligned and the text left-aligned at the
    // same x, so they meet at kBarX. The text goes through %s, so a percent sign in a licence
    // isn't taken as a format.
    const auto line = [&y](int font, const std::string& text) {
        FontManager::PrintEx(kBarX, y, TestMenuColor::kNormal, FontManager::kDefaultFont, TextAlign::kRight, "| ");
        FontManager::PrintEx(kBarX, y, TestMenuColor::kNormal, font, TextAlign::kLeft, "%s", text.c_str());
        y += kLineHeight;
    };
    line(FontManager::kDefaultFont, " " + entry.name);
    line(FontManager::kSmallOutlinedFont, "        " + entry.address);
    line(FontManager::kDefaultFont, std::string(kRuleLength, '='));
    line(FontManager::kDefaultFont, "");
    // A licence too long for the space is cut off where y reaches kTextBottom, so it doesn't run
    // into the help lines.
    for (std::size_t i = static_cast<std::size_t>(m_firstLine); i < entry.lines.size() && y < kTextBottom; ++i)
        line(FontManager::kSmallOutlinedFont, entry.lines[i]);
}

/*
 * Shows the sub screen's home page as one layer with two circular touch buttons over its clips. A
 * frame first advances the fade and then, while the ten-key is not touched, updates the buttons;
 * IsButtonTapped reads the state that this update left.
 */
#include "scene/sub_monitor/home_page.h"

#include <algorithm>

#include "scene/sub_monitor/common_frame.h"
#include "scene/sub_monitor/sub_monitor_packages.h"

namespace {

constexpr std::array<const char*, 2> kButtonClips = {"option_usr", "music_select_usr"};

/// Four fifths of the clip's half size around its position, so that the corners of its box take no touch.
std::shared_ptr<const CTouchArea> MakeRoundArea(const QZ2D::CLayerBase* layer, const char* clipPath) {
    const QZ2D::CMovieClip* clip = layer ? layer->GetMovieClip(clipPath) : nullptr;
    if (!clip)
        return nullptr;
    const QZ2D::PointF centre = clip->GetScreenPositionF();
    const QZ2D::Bounds box = clip->GetScreenBounds();
    // A box of 101 by 80 gives (101 + 1) * 0.5 = 51, and the radius below becomes 4 * 51 / 5 = 40
    // in whole numbers.
    const int halfSize = static_cast<int>((std::max(box.Width(), box.Height()) + 1.0f) * 0.5f);
    if (halfSize <= 0)
        return nullptr;
    return std::make_shared<CTouchAreaCircle>(static_cast<int>(centre.x + 0.5f), static_cast<int>(centre.y + 0.5f),
                                              4 * halfSize / 5);
}

}  // namespace

CSubMonitorProcess::CSubMonitorHomePage::CSubMonitorHomePage(const CCommonFrame& frame)
    : CLayerComponent(scene::SubMonitorPackage::kPages, "page_home", scene::kPagePriority), m_frame(frame) {
    // The index is also the Button value, so kButtonClips has to keep the enum's order: entry 0
    // answers for OptionButton.
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i] = std::make_unique<CMCTouchButton>(GetLayer(), kButtonClips[i], CMCTouchButton::DefaultFunctions(),
                                                        MakeRoundArea(GetLayer(), kButtonClips[i]));
}

CSubMonitorProcess::CSubMonitorHomePage::~CSubMonitorHomePage() = default;

void CSubMonitorProcess::CSubMonitorHomePage::Update() {
    // Runs before the ten-key check, so a touched ten-key does not hold up a fade.
    RunTransitions();
    if (m_frame.GetTenKey().IsTouched())
        return;
    for (const auto& button : m_buttons)
        button->Update();
}

bool CSubMonitorProcess::CSubMonitorHomePage::IsButtonTapped(Button button) const {
    return m_buttons[button]->GetState() == CTouchManager::State::ReleasedInside;
}

#include "scene/sub_monitor/ten_key.h"

#include <algorithm>
#include <random>
#include <string>

#include "host/zel/env.h"
#include "scene/sub_monitor/sub_monitor_packages.h"
#include "scene/sub_monitor/touch_rects.h"
#include "sound/banks/bank_ids.h"

namespace {

constexpr QZ2D::Priority kTenKeyPriority = 32;
constexpr char kPanelClip[] = "tenkey_panel_usr";
constexpr char kNumberClip[] = "key_num_usr";

constexpr int kKeySound = 4;
constexpr int kDeleteSound = 5;
constexpr int kOpenedSound = 6;
constexpr int kClosedSound = 3;

constexpr std::array<const char*, CSubMonitorTenKey::kKeyCount> kFixedClips = {nullptr,
                                                                               nullptr,
                                                                               nullptr,
                                                                               nullptr,
                                                                               nullptr,
                                                                               nullptr,
                                                                               nullptr,
                                                                               nullptr,
                                                                               nullptr,
                                                                               nullptr,
                                                                               "tenkey_num/key_10_usr",
                                                                               "tenkey_num/key_11_usr",
                                                                               "tenkey_delete_usr",
                                                                               "tenkey_strage_usr"};

std::string PositionClip(int position) {
    char path[32];
    std::snprintf(path, sizeof path, "tenkey_num/key_%02d_usr", position);
    return path;
}

std::string NumberTexture(int key) {
    return key == CSubMonitorTenKey::kDoubleZeroKey ? "tenkey_num_00" : "tenkey_num_" + std::to_string(key);
}

CMCTouchButton::Functions PressFeedback(bool shown) {
    return shown ? CMCTouchButton::DefaultFunctions() : CMCTouchButton::Functions{};
}

}  // namespace

namespace scene {

// Row 14 is the standard order among the shuffled ones, so that it too may come.
const std::array<std::array<std::uint8_t, 10>, CSubMonitorTenKey::kLayoutCount> kTenKeyLayoutTable = {{
    {7, 8, 9, 4, 5, 6, 1, 2, 3, 0},
    {7, 8, 9, 4, 5, 6, 1, 2, 3, 0},
    {3, 0, 6, 9, 1, 4, 8, 2, 7, 5},
    {5, 9, 2, 0, 7, 3, 6, 1, 4, 8},
    {8, 4, 1, 6, 2, 9, 0, 5, 3, 7},
    {1, 6, 0, 3, 8, 5, 2, 7, 9, 4},
    {6, 2, 7, 5, 0, 1, 9, 4, 8, 3},
    {9, 3, 5, 8, 4, 7, 1, 0, 6, 2},
    {0, 7, 4, 2, 9, 8, 3, 6, 5, 1},
    {4, 1, 8, 7, 3, 0, 5, 9, 2, 6},
    {2, 5, 3, 1, 6, 9, 4, 8, 0, 7},
    {7, 0, 9, 4, 5, 2, 8, 3, 1, 6},
    {6, 8, 1, 9, 2, 3, 7, 4, 5, 0},
    {3, 9, 0, 5, 1, 6, 2, 8, 7, 4},
    {7, 8, 9, 4, 5, 6, 1, 2, 3, 0},
    {5, 4, 2, 8, 0, 7, 6, 3, 9, 1},
}};

}  // namespace scene

CSubMonitorTenKey::CSubMonitorTenKey() : CLayerComponent(scene::SubMonitorPackage::kPages, "tenkey", kTenKeyPriority) {
    for (int key = 0; key < kKeyCount; ++key) {
        const std::string clip = kFixedClips[key] ? kFixedClips[key] : PositionClip(key);
        m_keys[key] = std::make_unique<CMCTouchButton>(
            GetLayer(), clip, key == kStorageKey ? CMCTouchButton::Functions{} : CMCTouchButton::DefaultFunctions());
        if (key <= kBlankKey)
            if (QZ2D::CMovieClip* number = GetLayer() ? GetLayer()->GetMovieClip(clip + "/" + kNumberClip) : nullptr)
                number->SetVisible(false);
    }
    // Until it is opened, its keys would take touches that nobody sees them take.
    SetKeysEnabled(false);
}

void CSubMonitorTenKey::SetKeysEnabled(bool enabled) {
    for (const auto& key : m_keys)
        key->SetEnabled(enabled);
}

void CSubMonitorTenKey::Update() {
    RunTransitions();
    for (const auto& key : m_keys)
        key->Update();
    for (int key = 0; key < kKeyCount; ++key) {
        if (m_keys[key]->GetState() != CTouchManager::State::Touched || key == kStorageKey)
            continue;
        scene::PlaySubMonitorSound(Sound::Bank::Short, key == kDeleteKey ? kDeleteSound : kKeySound);
    }
}

void CSubMonitorTenKey::PlayOut() {
    PlayOutLabels("out", "out_end", [this] {
        SetKeysEnabled(false);
        scene::PlaySubMonitorSound(Sound::Bank::Decide, kClosedSound);
    });
}

void CSubMonitorTenKey::HideImmediately() {
    SetKeysEnabled(false);
    CLayerComponent::HideImmediately();
}

int CSubMonitorTenKey::ChooseLayout(Mode mode) const {
    if (mode == Mode::Standard || mode == Mode::StandardAlone)
        return static_cast<int>(mode);
    // The same pad twice in a row would tell an onlooker that the keys have not moved.
    const bool showing = HasTransition() || IsLayerShown();
    std::vector<int> candidates;
    for (int layout = kFirstShuffledLayout; layout < kLayoutCount; ++layout) {
        if (!showing || layout != m_layout)
            candidates.push_back(layout);
    }
    std::mt19937 engine(zel::NewSeed());
    std::uniform_int_distribution<std::size_t> pick(0, candidates.size() - 1);
    return candidates[pick(engine)];
}

void CSubMonitorTenKey::Open(Mode mode) {
    m_layout = ChooseLayout(mode);
    const bool feedback = m_layout < kFirstShuffledLayout;
    const auto& row = scene::kTenKeyLayoutTable[m_layout];
    for (int digit = 0; digit <= 9; ++digit) {
        const int position = static_cast<int>(std::ranges::find(row, digit) - row.begin());
        m_keys[digit] = std::make_unique<CMCTouchButton>(GetLayer(), PositionClip(position), PressFeedback(feedback));
    }
    m_keys[kDoubleZeroKey] =
        std::make_unique<CMCTouchButton>(GetLayer(), kFixedClips[kDoubleZeroKey], PressFeedback(feedback));
    if (QZ2D::CLayerBase* layer = GetLayer()) {
        layer->SetClipVisible(kFixedClips[kStorageKey], m_layout == kStandardLayout);
        for (int key = 0; key <= kDoubleZeroKey; ++key) {
            if (QZ2D::CMovieClip* number = layer->GetMovieClip(m_keys[key]->GetClipPath() + "/" + kNumberClip)) {
                number->SetVisible(true);
                number->SetTextureByName(NumberTexture(key));
            }
        }
    }
    PlayInLabels("in", "in_end", {}, [this] {
        SetKeysEnabled(true);
        scene::PlaySubMonitorSound(Sound::Bank::Short, kOpenedSound);
    });
}

bool CSubMonitorTenKey::IsTouched() const {
    if (IsHidden())
        return false;
    for (const char* clip : {kPanelClip, kFixedClips[kStorageKey]}) {
        if (const auto rect = scene::FindClipTouchRect(GetLayer(), clip); rect && scene::IsAnyTouchInRect(*rect))
            return true;
    }
    return false;
}

std::optional<int> CSubMonitorTenKey::GetTriggeredKey() const {
    for (int key = 0; key < kKeyCount; ++key) {
        if (m_keys[key]->GetState() == CTouchManager::State::Touched)
            return key;
    }
    return std::nullopt;
}

bool CSubMonitorTenKey::IsTriggered(int key) const {
    return key >= 0 && key <= kBlankKey && m_keys[key]->GetState() == CTouchManager::State::Touched;
}

bool CSubMonitorTenKey::IsDown(int key) const {
    if (key < 0 || key > kBlankKey)
        return false;
    const CTouchManager::State state = m_keys[key]->GetState();
    return state == CTouchManager::State::Touched || state == CTouchManager::State::HeldInside;
}

#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/state_machine.h"
#include "qz2d/layers/layer_set.h"
#include "qz2d/text/kazari_font.h"
#include "scene/sub_monitor/search/search_input.h"
#include "ui/component/menu_component.h"
#include "ui/touch/touch_button.h"

/// The keyboard of the music search: a search box with a cursor and the number of hits, and two pages of keys,
/// hiragana with their mark keys and capital letters with digits. It folds away under its tab, and the search box
/// unfolds it again. The page last used is kept in the player's options.
class CSubMonitorKeyboard final : public CMenuComponentBase {
public:
    static constexpr int kStorageButton = scene::kKeyboardKeyCount;
    static constexpr int kSearchBoxButton = scene::kKeyboardKeyCount + 1;

    CSubMonitorKeyboard();
    ~CSubMonitorKeyboard() override;

    bool Initialize(QZ2D::Priority priority) override;
    void Release() override;
    void Update() override;
    void Draw() override;

    void Open();
    /// Gone at once; it leaves through its out state unseen.
    void Close();
    /// Plays its out animation.
    void RequestClose() { m_closeRequested = true; }
    bool IsIdle() const { return m_runner.Is(&CSubMonitorKeyboard::StateFuncIdle); }

    void SetHitCount(int count);
    int GetHitCount() const { return m_hitCount; }
    const scene::SearchInput& GetInput() const { return m_input; }
    bool IsInputChanged() const { return m_changed; }
    void ClearInput();
    bool IsFolded() const { return m_folded; }
    int GetPage() const { return m_page; }

    bool IsTouchOnKeyboard() const;
    const QZ2D::CLayerBase* GetMainLayer() const { return m_main; }

private:
    void StateFuncIn();
    void StateFuncMain();
    void StateFuncOut();
    void StateFuncIdle() {}

    void RefreshPage() const;
    void LoadPage();
    void TapKey(const struct KeyEntry& key);
    void ShowInput();
    void PlaceCursor();
    void ToggleFold();
    QZ2D::CMovieClip* FindClip(std::string_view path) const;

    StateFuncRunner<CSubMonitorKeyboard> m_runner;
    CLayerSet m_layers;
    QZ2D::CLayerBase* m_main = nullptr;
    int m_hitCount = 0;
    bool m_changed = false;
    bool m_folded = false;
    bool m_closeRequested = false;
    scene::SearchInput m_input;
    int m_page = scene::kJapanesePage;
    std::unique_ptr<CULKazariFontMcOff> m_inputText;
    std::unique_ptr<CULKazariFontMcOff> m_hitCountText;
    std::array<std::unique_ptr<CMCTouchButton>, scene::kKeyboardKeyCount + 2> m_buttons;
};

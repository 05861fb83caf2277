/*
 * Declares the search page with the keyboard it owns, the hits of the last search and the scroll
 * state over them. A caller drives it with PlayIn, then Update and Draw in every frame, and reads
 * a pick through IsMusicPicked and GetPickedMusicId after Update. Rows count within m_results
 * while cards are the fixed clips on screen; m_topRow links the two.
 */
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "framework/sub_monitor.h"
#include "scene/sub_monitor/layer_component.h"
#include "scene/sub_monitor/search/music_search.h"
#include "scene/sub_monitor/search/soft_keyboard.h"
#include "ui/touch/touch_button.h"

/// The search by typing: every change of the word searches the whole database again, and the hits are listed as
/// cards by falling score. A tapped card fills the information panel, and music select moves its cursor to it.
class CSubMonitorProcess::CSubMonitorMusicSearchPageImpl final : public framework::ISubMonitorMusicSearchPage,
                                                                 public CLayerComponent {
public:
    // More than the visible cards, so that rows coming in at the edge are already filled while the
    // list stands between two cards.
    static constexpr int kCardCount = 7;
    static constexpr int kLevelRows = 4;
    /// Cards that fit without scrolling.
    static constexpr int kVisibleCards = 5;

    CSubMonitorMusicSearchPageImpl();
    ~CSubMonitorMusicSearchPageImpl() override;

    void Refresh() override;
    bool IsMusicPicked() const override { return m_picked; }
    // Outlasts the one frame in which IsMusicPicked is true; 0 once the page has been opened anew.
    std::uint32_t GetPickedMusicId() const override { return m_pickedMusicId; }
    // A view into the page's own string, so copy it if it must outlive the next search or Clear.
    std::string_view GetSearchText() const override { return m_searchText; }
    // Only stores the choice; the hits follow it with the next search.
    void SetIncludeLocked(bool include) override { m_scope.includeLocked = include; }
    void SetHitCount(int count) override { m_keyboard.SetHitCount(count); }
    void Clear() override;
    void ReopenKeyboard() override;

    void Update() override;
    void Draw() override;
    void PlayIn() override;
    void PlayOut() override;
    void HideImmediately() override;
    /// Only once the keyboard has played out too.
    bool IsHidden() const override;

    CSubMonitorKeyboard& GetKeyboard() { return m_keyboard; }
    const std::vector<MusicSearchResult>& GetResults() const { return m_results; }
    int GetTopRow() const { return m_topRow; }
    int GetScrollPosition() const { return m_scrollPosition; }
    int GetSelectedRow() const { return m_selectedRow; }

private:
    struct CardTexts {
        std::unique_ptr<CULKazariFontMcOff> title;
        std::unique_ptr<CULKazariFontMcOff> artist;
        std::array<std::unique_ptr<CULKazariFontMcOff>, kLevelRows> levels;
    };

    void OnShowStart();
    void OnShowEnd();
    void OnHideStart();
    void RunSearch();
    void RefreshList();
    void RefreshMusicInfo();
    void ResetMusicInfo();
    void FillLevels(const MusicInfoEntry& music, const std::string& rowsPath,
                    std::array<std::unique_ptr<CULKazariFontMcOff>, kLevelRows>& texts);
    void UpdateScroll();
    void UpdateScrollBar();
    void PickCards();
    int GetCardStep() const;
    std::optional<QZ2D::Rect> GetMaskRect() const;

    CSubMonitorKeyboard m_keyboard;
    std::string m_searchText;
    std::vector<MusicSearchResult> m_results;
    scene::MusicSearchScope m_scope;
    // Music on each card as RefreshList last filled it; meaningful only for cards that hold a hit.
    std::array<std::uint32_t, kCardCount> m_cardMusicIds{};
    std::array<CardTexts, kCardCount> m_cardTexts;
    std::unique_ptr<CULKazariFontMcOff> m_infoTitle;
    std::unique_ptr<CULKazariFontMcOff> m_infoArtist;
    std::array<std::unique_ptr<CULKazariFontMcOff>, kLevelRows> m_infoLevels;
    std::unique_ptr<CULKazariFontMcOff> m_infoEffector;
    std::unique_ptr<CULKazariFontMcOff> m_infoIllustrator;
    // In frames of the list clip, from 0 to the hits beyond the visible cards times the card step.
    int m_scrollPosition = 0;
    int m_topRow = 0;
    int m_scrollTabSize = 20;
    // Row within m_results, or -1 for none.
    int m_selectedRow = -1;
    int m_scrollSpeed = 0;
    // Speeds of the last five frames, newest at the back, from which a release takes its fling.
    std::deque<int> m_speedHistory;
    std::uint32_t m_pickedMusicId = 0;
    /// Cards, then the whole list.
    std::array<std::unique_ptr<CMCTouchButton>, kCardCount + 1> m_buttons;
    bool m_buttonsUpdated = false;
    bool m_picked = false;
};

#pragma once

#include "platform/state_machine.h"
#include "qz2d/text/kazari_font.h"
#include "ui/component/menu_component.h"
#include "ui/news/news_list.h"

/// One piece of news, cut to an area of the screen.
class CRecentInformationComponent : public CLayeredComponent {
public:
    bool Initialize(QZ2D::Priority priority) override;
    void Release() override;
    void Update() override;
    void Draw() override;

    /// The entry must stay where it is while it is shown.
    void SetEntry(FontSet& font, const RecentInformationEntry& entry, const QZ2D::Rect& area);
    /// From its top to the end of its body.
    int MeasureHeight();

private:
    const RecentInformationEntry* m_entry = nullptr;
    QZ2D::Rect m_area{};
    CULKazariFont m_titleText;
    CULKazariFont m_bodyText;
    CULKazariFont m_dateText;
};

/// The panel that shows the news one at a time, with a scroll bar. Fill the list before Initialize.
class CRecentInformationFrame : public CLayeredComponent {
public:
    CRecentInformationFrame() { m_runner.Start(this, &CRecentInformationFrame::StateIdle); }

    /// Also false without news.
    bool Initialize(QZ2D::Priority priority) override;
    void Release() override;
    void Update() override;
    void Draw() override;

    /// Makes it the font of the texts, with the picture glyphs in it.
    void RegisterNewsGlyphs(FontSet& font);
    void Open() { m_runner.ChangeState(&CRecentInformationFrame::StateIn); }
    void Close() { m_runner.ChangeState(&CRecentInformationFrame::StateOut); }
    bool IsIdle() const { return m_runner.Is(&CRecentInformationFrame::StateIdle); }
    /// The owner acts on input only then.
    bool IsMain() const { return m_runner.Is(&CRecentInformationFrame::StateMain); }
    /// By knob steps, as far as the body reaches; a body with nothing to scroll follows the knob.
    void Scroll(int steps);
    float GetScrollPosition() const { return m_scrollPosition; }

    RecentInformationList list;
    std::size_t currentIndex = 0;

private:
    static constexpr float kTop = 0.1f;

    void StateIdle() {}
    void StateIn();
    void StateMain();
    void StateOut();
    void UpdateEntry();

    StateFuncRunner<CRecentInformationFrame> m_runner;
    FontSet* m_font = nullptr;
    CRecentInformationComponent m_component;
    float m_scrollTarget = kTop;
    float m_scrollPosition = kTop;
    float m_scrollRange = 0;
    QZ2D::Rect m_newsArea{};
};

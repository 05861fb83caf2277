#pragma once

#include <cstdint>
#include <deque>
#include <span>

#include "platform/state_machine.h"
#include "ui/component/menu_component.h"

/// Plays an illustrated story of the Zuda Rozud page by page. Drama 2k opens course k and drama 2k + 1 ends it.
class CDramaWindowComponent : public CLayeredComponent {
public:
    static constexpr int kDramaCount = 22;

    /// Loads its packages, and records a data error when one fails.
    CDramaWindowComponent();
    /// What it loads, for a scene's loading thread to read ahead.
    static std::span<const int> GetPackages();

    bool Initialize(QZ2D::Priority priority) override;
    void Update() override { m_runner.Update(); }

    /// An unknown drama changes nothing.
    void Open(int dramaId);
    bool IsIdle() const { return m_runner.Is(&CDramaWindowComponent::StateIdle); }

private:
    struct Page {
        const char* playLabel;
        const char* waitLabel;  ///< START turns the page from here on.
    };

    void StateIdle() {}
    void StatePlay();
    void StateOut();

    StateFuncRunner<CDramaWindowComponent> m_runner;
    std::deque<Page> m_pages;
    std::uint32_t m_pageFrames = 0;
    int m_dramaId = -1;
};

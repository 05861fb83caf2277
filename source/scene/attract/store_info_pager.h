#pragma once

#include <array>
#include <string>
#include <vector>

#include "qz2d/layers/layer.h"
#include "qz2d/text/font_set.h"
#include "qz2d/text/kazari_font.h"
#include "qz2d/text/rich_text.h"

namespace scene {

/// A page that the service has sent. It has its own copy of the texts, since a refresh may replace the service's.
struct StoreInfoEntry {
    int durationFrames = 0;
    int sortKey = 0;
    bool isFree = false;  ///< Its texts place themselves, without the panel's plate.
    std::string body, second, date;
};

/// By ascending key.
std::vector<StoreInfoEntry> CollectStoreInfoEntries();

}  // namespace scene

/// Shows one page, and slides with it.
class CStoreInfoPanel {
public:
    void Create(FontSet& font, const QZ2D::CLayerBase* placement);
    void SetContent(const scene::StoreInfoEntry& entry, int index);
    void SetOffset(int x) { m_offsetX = x; }
    void Deactivate();
    void Place();
    void DrawTexts();

private:
    FontSet* m_font = nullptr;
    const QZ2D::CLayerBase* m_placement = nullptr;
    QZ2D::LayerPtr m_content;
    std::array<CKazariFont, 3> m_texts;  ///< Body, second text, date.
    RichText::Elements m_pictures;
    int m_index = -1;
    int m_offsetX = 0;
    bool m_isFree = false;
    bool m_active = false;
};

/// Pages through the shop's information on two panels in turn.
class CStoreInfoPager {
public:
    /// At least one entry.
    explicit CStoreInfoPager(std::vector<scene::StoreInfoEntry> entries);

    void Update();
    void DrawTexts();
    /// Slides that many pages on or back, as far as there are any.
    void Turn(int pages);
    bool IsFinished() const { return m_finished; }

private:
    int ClampIndex(int index) const;
    void SetPage(int index, int offsetX);
    void Slide();

    std::vector<scene::StoreInfoEntry> m_entries;
    FontSet m_font;
    QZ2D::LayerPtr m_background;
    QZ2D::LayerPtr m_layer;
    std::array<CStoreInfoPanel, 2> m_panels;
    float m_position = 0;  ///< In pages.
    int m_target = 0;
    int m_pageFrames = 0;
    int m_totalFramesLeft = 0;
    bool m_finished = false;
};

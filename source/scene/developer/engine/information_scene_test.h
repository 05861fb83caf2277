#pragma once

#include <memory>

#include "qz2d/text/font_set.h"
#include "scene/developer/test_page.h"
#include "ui/news/news_frame.h"

namespace DustmereTest {

/// "Information Scene Test": the news panel of the card entry with three sample entries, scrolled with VOL-L.
class InformationSceneTest final : public ITest {
public:
    void Init() override;
    bool Update() override;
    void Draw() override;
    void Term() override;

private:
    std::unique_ptr<FontSet> m_fontSet;
    CRecentInformationFrame m_frame;
};

}  // namespace DustmereTest

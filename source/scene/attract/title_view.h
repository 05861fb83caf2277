#pragma once

#include <optional>
#include <vector>

#include "qz2d/layers/layer.h"

namespace scene {

/// The layers of the title screen: the movie with its prompt, the service's marks and the event icons.
class TitleView {
public:
    static std::vector<int> GetPackages();

    /// The packages must be loaded. Nothing else may be called unless it is complete.
    TitleView();
    bool IsComplete() const { return m_title && m_marks && m_icons; }

    void PlayTitleMovieFromStart();
    void SkipOpening();
    bool IsOpeningOver() const;
    /// The marks and icons come in; the prompt to insert a coin or press START only `withPrompt`.
    void ShowPrompt(bool withPrompt);
    void HidePrompt();
    /// The line of buttons and what they do.
    void ShowGuide(bool shown);
    /// The art, marks and icons at that opacity (0 to 1): on black, the title is the data error's screen.
    void ShowArt(float alpha);

    void UpdatePressStartText(bool canStart);
    void UpdateOnlineServiceMarks();

private:
    void FillEventIcons();

    QZ2D::LayerPtr m_title;
    QZ2D::LayerPtr m_marks;
    QZ2D::LayerPtr m_icons;
    std::optional<bool> m_shownChoice;
    bool m_promptShown = false;
    bool m_atVoiceFrame = false;
    int m_voiceCount = 0;
};

}  // namespace scene

#pragma once

#include <map>
#include <string>

#include "tools/content/frame/xml.h"
#include "tools/content/synth/audio.h"
#include "tools/content/synth/instrument.h"

namespace content {

/// The sounds of content/sound/recipes/*.xml: effects, phrases of the navigators, and loops of scores.
class Recipes {
public:
    explicit Recipes(Job& job);

    /// Mastered, and rendered only once. An effect or a phrase can be moved by some semitones.
    const Audio& Render(const std::string& name, int semitones, const Location& usedAt);

private:
    Audio RenderEffect(const Element& recipe, int semitones) const;
    Audio RenderMusic(const Element& recipe) const;

    Job& m_job;
    Instruments m_instruments;
    std::map<std::string, Element> m_recipes;
    std::map<std::pair<std::string, int>, Audio> m_rendered;
};

}  // namespace content

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "tools/content/frame/xml.h"

namespace content {

/// A word that an attribute may hold, and what it means.
template <typename T>
struct Choice {
    std::string_view word;
    T value;
};

/// The share of the spare width that lies to the left of what is aligned.
inline constexpr Choice<float> kHorizontalShares[] = {{"left", 0.0f}, {"center", 0.5f}, {"right", 1.0f}};

/// The first choice is the default.
template <typename T, std::size_t N>
T Choose(const Element& element, std::string_view attribute, const Choice<T> (&choices)[N]) {
    const std::string word = element.Get(attribute, choices[0].word);
    std::string known;
    for (const Choice<T>& choice : choices) {
        if (choice.word == word)
            return choice.value;
        known += " " + std::string(choice.word);
    }
    element.Fail(std::string(attribute) + " cannot be \"" + word + "\"; it is one of:" + known);
}

}  // namespace content

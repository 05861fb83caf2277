/*
 * Keeps one shared list of titles that are not yet given but whose conditions hold, and writes it
 * out as text. The update clears and refills the list; the getter and the text builder only read
 * it, so they show the state of the last update.
 */
#include "gamedata/progress/aka_name_unlocks.h"

#include <utility>

#include "gamedata/catalog/achievements.h"
#include "platform/text/sjis.h"

namespace {

constexpr const char* kHeading = "二つ名: "_sjis;
constexpr const char* kSeparator = " / ";

std::vector<gamedata::TitleDefinition>& Unlockable() {
    static std::vector<gamedata::TitleDefinition> titles;
    return titles;
}

}  // namespace

void UpdateAkaNameUnlocks() {
    std::vector<gamedata::TitleDefinition>& unlockable = Unlockable();
    unlockable.clear();
    for (const gamedata::TitleDefinition& title : GetTitleDefinitions()) {
        if (!IsTitleGiven(title) && EvaluateCondition(title.condition))
            unlockable.push_back(title);
    }
}

namespace gamedata {

const std::vector<gamedata::TitleDefinition>& GetUnlockableAkaNames() {
    return Unlockable();
}

}  // namespace gamedata

void BuildUnlockableAkaNameText(FixedFormatString<256>& text) {
    // Written even when no title follows.
    text.Append(kHeading);
    bool first = true;
    for (const gamedata::TitleDefinition& title : Unlockable()) {
        // The exchange yields true once, so the separator precedes every title but the first.
        if (!std::exchange(first, false))
            text.Append(kSeparator);
        text.Append(BuildTitle(title.parts));
    }
}

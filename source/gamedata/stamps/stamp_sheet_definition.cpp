/*
 * Turns the JSON text of a completion-stamp sheet into a StampSheetDefinition, reading the
 * required charts and then the rewards, and checks along the way that each chart is available.
 */
#include "gamedata/stamps/stamp_sheet_definition.h"

#include "gamedata/music/chart_availability.h"
#include "platform/json.h"

StampSheetDefinition ParseStampSheetDefinition(std::string_view text) {
    const auto readId = [](const JsonValue& object) { return static_cast<int>(object.Get("id").AsInt(-1)); };
    bool available = true;
    const auto readGrades = [&](const JsonValue& music) {
        std::vector<int> grades;
        for (const JsonValue& grade : music.Get("grades").AsArray()) {
            grades.push_back(static_cast<int>(grade.AsInt()));
            // The flag is shared by requirements and rewards, so one unavailable chart in either
            // discards the whole sheet at the end. Its id is then -1, which tells the caller to
            // skip it.
            available = available && IsChartAvailable(readId(music), grades.back());
        }
        return grades;
    };

    const JsonValue root = JsonValue::Parse(text);
    StampSheetDefinition sheet{.id = readId(root), .compo = root.Get("compo").AsString()};
    for (const JsonValue& music : root.Get("requires").AsArray())
        sheet.requirements.push_back({readId(music), readGrades(music)});
    for (const JsonValue& music : root.Get("rewards").AsArray())
        sheet.rewards.push_back({readId(music), readGrades(music), static_cast<int>(music.Get("needStamp").AsInt())});
    return available ? sheet : StampSheetDefinition{};
}

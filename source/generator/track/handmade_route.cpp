/*
 * Writes a route as JSON and resolves such a text back into phrase references from the generator's
 * own pool. Both directions share one table of step members, and phrases point by index into a
 * list of source names stored beside them. Reading is all or nothing: a wrong version, a malformed
 * step or a phrase that the pool lacks gives an empty route, never a shortened one.
 */
#include <map>
#include <string>

#include "generator/track/route_generator.h"

// A route as JSON that names each phrase by its source's name and its own, so that it can be made again without a
// search and stays valid when the same sources come in another order. The text may come from the online service.

namespace AutoDj::TrackGenerator {
namespace {

constexpr std::string_view kVersionKey = "version";
constexpr std::string_view kMusicKey = "music";
constexpr std::string_view kPhrasesKey = "phrases";
constexpr std::string_view kFlagsKey = "flags";
constexpr std::string_view kSourceKey = "m";
constexpr std::string_view kPhraseKey = "p";

struct RefMember {
    std::string_view key;
    PhraseRef RouteStep::*ref;
};
// Drives both the writer and the reader, so a member added here is handled by both. The key main
// is also spelled out in the check in ReadHandmadeRoute and has to change together with it.
constexpr RefMember kRefMembers[] = {
    {"main", &RouteStep::main},
    {"sub", &RouteStep::sub},
    {"fill", &RouteStep::fill},
};

JsonValue WritePhrase(const PhraseRef& ref) {
    return JsonValue::MakeObject({
        {std::string(kSourceKey), JsonValue(ref.sourceIndex)},
        {std::string(kPhraseKey), JsonValue(ref.GetPhrase().name)},
    });
}

}  // namespace

std::string RouteGenerator::WriteHandmadeRoute(std::int32_t version, const Route& route) const {
    if (version != kHandmadeVersion)
        return {};
    std::map<std::int32_t, std::string> names;
    JsonValue::Array steps;
    for (const RouteStep& step : route) {
        JsonValue::Object object{{std::string(kFlagsKey), JsonValue(step.flags)}};
        for (const RefMember& member : kRefMembers) {
            const PhraseRef& ref = step.*member.ref;
            // A null reference leaves its key out, and the reader then keeps that member at its
            // default.
            if (ref.IsNull())
                continue;
            names[ref.sourceIndex] = ref.GetSource().name;
            object.insert_or_assign(std::string(member.key), WritePhrase(ref));
        }
        steps.push_back(JsonValue::MakeObject(std::move(object)));
    }
    JsonValue::Array music;
    for (const auto& [index, name] : names) {
        // Pads the gaps with empty names so that a name's place in the array equals its source
        // index: sources 1 and 3 give an empty name, the first name, another empty name and the
        // second. This relies on the map's ascending order.
        while (music.size() < static_cast<std::size_t>(index))
            music.emplace_back("");
        music.emplace_back(name);
    }
    return JsonValue::MakeObject({
                                     {std::string(kMusicKey), JsonValue::MakeArray(std::move(music))},
                                     {std::string(kPhrasesKey), JsonValue::MakeArray(std::move(steps))},
                                     {std::string(kVersionKey), JsonValue(kHandmadeVersion)},
                                 })
        .ToString(true, false);
}

// Sets failed when no phrase matches and otherwise leaves it alone, so one flag can gather the
// results of several calls. A missing index reads as 0, the first music.
PhraseRef RouteGenerator::ReadHandmadePhrase(const JsonValue& music, const JsonValue& value, bool& failed) const {
    const std::int64_t index = value.Get(kSourceKey).AsInt(0);
    std::string_view musicName;
    // The index comes from outside: one below 0 matches nothing.
    if (index >= 0 && music.GetType() == JsonType::Array &&
        static_cast<std::uint64_t>(index) < music.AsArray().size()) {
        const JsonValue& name = music.AsArray()[static_cast<std::size_t>(index)];
        if (name.GetType() == JsonType::String)
            musicName = name.AsString();
    }
    const JsonValue& phrase = value.Get(kPhraseKey);
    const std::string_view phraseName = phrase.GetType() == JsonType::String ? phrase.AsString() : std::string_view();
    const PhraseRefs found = index < 0 ? PhraseRefs{} : FindPhraseRefs(m_pool.phraseRefs, musicName, phraseName);
    if (found.empty()) {
        failed = true;
        return {};
    }
    // When several phrases match, the first in the search result is taken.
    return found.front();
}

Route RouteGenerator::ReadHandmadeRoute(std::string_view text) const {
    const JsonValue root = JsonValue::Parse(text);
    const JsonValue& version = root.Get(kVersionKey);
    // The type is tested as well, so a version written as a string is refused.
    if (version.GetType() != JsonType::Int || version.AsInt() != kHandmadeVersion)
        return {};
    const JsonValue music = root.Get(kMusicKey);
    const JsonValue& phrases = root.Get(kPhrasesKey);
    if (phrases.GetType() != JsonType::Array)
        return {};

    Route route;
    bool failed = false;
    for (const JsonValue& element : phrases.AsArray()) {
        // A step without a main phrase could not be laid out.
        if (element.GetType() != JsonType::Object || !element.Get("main").IsDefined())
            return {};
        RouteStep step;
        for (const RefMember& member : kRefMembers) {
            const JsonValue& value = element.Get(member.key);
            if (value.IsDefined())
                step.*member.ref = ReadHandmadePhrase(music, value, failed);
        }
        // Missing flags count as 0.
        step.flags = static_cast<std::uint32_t>(element.Get(kFlagsKey).AsInt(0));
        if (failed)
            return {};
        route.push_back(step);
    }
    // An empty list of phrases also ends here with an empty route, which a caller can't tell from
    // a refused text.
    return route;
}

}  // namespace AutoDj::TrackGenerator

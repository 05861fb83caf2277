#include "gamedata/mix/generate_param.h"

#include "gamedata/mix/version_names.h"
#include "gamedata/music/music_ids.h"
#include "platform/json.h"

std::string WriteGenerateParam(const GenerateParam& param) {
    const auto generator = [](const std::string& version, const std::string& params) {
        return JsonValue::MakeObject({{"ver", version}, {"params", params}});
    };
    JsonValue::Array musics;
    for (const GenerateParam::Music& music : param.musics)
        musics.push_back(JsonValue::MakeObject({{"id", music.musicId}, {"grade", music.grade}}));
    const JsonValue root = JsonValue::MakeObject({
        {"musics", JsonValue::MakeArray(musics)},
        {"gene", generator(GetTrackGeneratorVersionName(param.gene.version), param.gene.params)},
        {"nyldj", generator(GetChartGeneratorVersionName(param.nyldj.version), param.nyldj.params)},
        {"dbVer", GetWaveInfoVersionName(param.dbVer)},
    });
    return root.ToString(true, false);
}

void ReadGenerateParam(std::string_view text, GenerateParam& param) {
    const JsonValue root = JsonValue::Parse(text);
    const JsonValue& gene = root.Get("gene");
    const JsonValue& nyldj = root.Get("nyldj");
    param = {.gene = {GetTrackGeneratorVersionByName(gene.Get("ver").AsString()), gene.Get("params").AsString()},
             .nyldj = {GetChartGeneratorVersionByName(nyldj.Get("ver").AsString()), nyldj.Get("params").AsString()},
             .dbVer = gamedata::GetWaveInfoVersionByName(root.Get("dbVer").AsString())};
    for (const JsonValue& music : root.Get("musics").AsArray()) {
        param.musics.push_back({static_cast<int>(music.Get("id").AsInt(gamedata::kNoMusic)),
                                static_cast<int>(music.Get("grade").AsInt(gamedata::kNoChart))});
    }
}

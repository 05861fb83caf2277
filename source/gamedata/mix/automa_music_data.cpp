#include "gamedata/mix/automa_music_data.h"

#include "gamedata/node_reader.h"

AutomaMusicData ReadAutomaMusicData(PropertyNode node) {
    constexpr std::size_t kMaxFieldBytes = 1023;
    return {.mix_id = node.TryGet("mix_id"),
            .generate_param = node.GetText("generate_param"),
            .mix_name = ReadServiceText(node, "mix_name", kMaxFieldBytes),
            .mix_code = ReadStoredText(node, "mix_code", kMaxFieldBytes),
            .seq = ReadStoredText(node, "seq", kMaxFieldBytes),
            .player_name = ReadStoredText(node, "player_name", kMaxFieldBytes),
            .distribution_date = node.Get<std::uint32_t>("distribution_date"),
            .jacket_id = node.Get("jacket_id"),
            .tag_bit = node.Get("tag_bit"),
            .like_flg = node.Get<bool>("like_flg")};
}

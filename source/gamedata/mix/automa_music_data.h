#pragma once

#include <cstdint>
#include <optional>
#include <string>

class PropertyNode;

/// A mix id; the absent one orders first.
using MixKey = std::optional<std::int32_t>;

/// A generated track as the service stores it.
struct AutomaMusicData {
    MixKey mix_id;
    std::string generate_param;  ///< JSON: what the same track is generated from again.
    std::string mix_name;        ///< Code page 932.
    std::string mix_code;
    std::string seq;
    std::string player_name;
    std::uint32_t distribution_date = 0;
    int jacket_id = 0;
    int tag_bit = 0;
    bool like_flg = false;
};

/// Reads an "automation" node.
AutomaMusicData ReadAutomaMusicData(PropertyNode node);

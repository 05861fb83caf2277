#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// Everything that one track is generated from.
struct GenerateParam {
    struct Music {
        int musicId = 0;
        int grade = 0;  ///< The chart slot.

        bool operator==(const Music&) const = default;
    };

    struct GeneratorSpec {
        std::uint32_t version = 2;  ///< 0 names no generator.
        std::string params;

        bool operator==(const GeneratorSpec&) const = default;
    };

    bool operator==(const GenerateParam&) const = default;

    std::vector<Music> musics;
    GeneratorSpec gene;        ///< The track generator.
    GeneratorSpec nyldj;       ///< The chart generator.
    std::uint32_t dbVer = 12;  ///< Of the wave-info database.
};

/// The line of JSON that the service stores.
std::string WriteGenerateParam(const GenerateParam& param);
/// Never fails: what the text lacks reads as no music, no chart or version 0, for the caller to refuse.
void ReadGenerateParam(std::string_view text, GenerateParam& param);

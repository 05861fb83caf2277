#include "platform/region.h"

#include <optional>
#include <string_view>

#include "host/zel/env.h"

namespace {

constexpr std::string_view kSoftIdCodePath = "/env/profile/soft_id_code";

}  // namespace

namespace platform {

std::string GetSoftIdCode() {
    return zel_env_read_string(kSoftIdCodePath).value_or("");
}

}  // namespace platform

platform::RegionCode GetRegionCode() {
    constexpr std::string_view kLetters = "JKAYU";
    constexpr std::size_t kLetterPosition = 4;
    // Asked in every frame of some screens: the letter is read in place.
    const std::optional<char> letter = zel_env_read_char(kSoftIdCodePath, kLetterPosition);
    const std::size_t code = letter ? kLetters.find(*letter) : kLetters.npos;
    return code == kLetters.npos ? platform::RegionCode::J : static_cast<platform::RegionCode>(code);
}

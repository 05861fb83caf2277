#include "platform/region.h"

#include <string_view>

#include "host/zel/env.h"

std::string GetSoftIdCode() {
    return zel_env_read_string("/env/profile/soft_id_code").value_or("");
}

RegionCode GetRegionCode() {
    constexpr std::string_view kLetters = "JKAYU";
    constexpr std::size_t kLetterPosition = 4;
    const std::string softId = GetSoftIdCode();
    const std::size_t code = softId.size() > kLetterPosition ? kLetters.find(softId[kLetterPosition]) : kLetters.npos;
    return code == kLetters.npos ? RegionCode::J : static_cast<RegionCode>(code);
}

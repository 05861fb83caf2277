#include "platform/region.h"

#include <string_view>

#include "host/zel/env.h"

namespace platform {

std::string GetSoftIdCode() {
    return zel_env_read_string("/env/profile/soft_id_code").value_or("");
}

}  // namespace platform

platform::RegionCode GetRegionCode() {
    constexpr std::string_view kLetters = "JKAYU";
    constexpr std::size_t kLetterPosition = 4;
    const std::string softId = platform::GetSoftIdCode();
    const std::size_t code = softId.size() > kLetterPosition ? kLetters.find(softId[kLetterPosition]) : kLetters.npos;
    return code == kLetters.npos ? platform::RegionCode::J : static_cast<platform::RegionCode>(code);
}

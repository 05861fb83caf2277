#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

struct ZelNode;

namespace service {

/// Every other XML file in this folder becomes a node of the common reply.
inline constexpr std::string_view kContentFolder = "/data/service/";
inline constexpr std::string_view kSettingsFile = "service.xml";

/// The root of the settings file, which is read once; null when there is none. Any thread.
std::shared_ptr<const ZelNode> GetSettings();
std::int64_t GetSetting(std::string_view path, std::int64_t fallback = 0);
void ForgetSettings();

/// Whether e-money can be used in the cabinet's region.
bool IsEmoneyOffered();
/// The region's letter in the soft id.
char GetRegionLetter();

}  // namespace service

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "host/service/line.h"
#include "host/service/service.h"
#include "host/service/settings.h"
#include "host/zel/env.h"
#include "host/zel/fs.h"
#include "host/zel/log.h"
#include "host/zel/property.h"

namespace {

/// The requests that read the settings and the announcements, each with the key that the service takes.
constexpr struct {
    const char* method;
    const char* xml;
} kRequests[] = {
    {"game.qm6_common", R"(<message k="aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"/>)"},
    {"card.inquire",
     R"(<message k="aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"><card __type="str">E004010203040506</card></message>)"},
    {"game.qm6_load",
     R"(<message k="aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"><refid __type="str">R</refid><dataid __type="str">D</dataid>)"
     R"(</message>)"},
    {"game.qm6_save",
     R"(<message k="aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"><refid __type="str">R</refid><earned_gamecoin_packet )"
     R"(__type="s32">1</earned_gamecoin_packet><item><info><type __type="u32">6</type><id __type="u32">1</id>)"
     R"(<diff_param __type="s32">1</diff_param></info></item></message>)"},
};

/// One service over a file of its own, and a data folder of the fuzzer's own, made once.
service::Service& GetService() {
    static const std::filesystem::path root = "/tmp/service-files-fuzzer-" + std::to_string(getpid());
    static const auto service = [] {
        std::filesystem::create_directories(root / "data/service");
        zel::MountHostFolders("/", {root.string()}, zel::Access::Writable);
        zel::SetEnvString("/env/profile/soft_id_code", "QXR:J:F:A:2026010100");
        zel::SetConsoleLogLevel(zel::LogLevel::Fatal);
        return std::make_unique<service::Service>((root / "service.db").string());
    }();
    return *service;
}

}  // namespace

/// The entry point for libFuzzer: see scripts/fuzz-service-files. The input is the text of the service's settings
/// and of an announcement file both.
extern "C" __attribute__((weak)) int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    service::Service& answering = GetService();
    const std::string text(reinterpret_cast<const char*>(data), size);
    zel::WriteFile(std::string(service::kContentFolder) + std::string(service::kSettingsFile), text);
    zel::WriteFile(std::string(service::kContentFolder) + "events.xml", text);
    service::ForgetSettings();
    for (const auto& [method, xml] : kRequests) {
        const ZelTree request = zel_property_read_memory(xml);
        const service::Message reply;
        answering.Answer({method, "CABINET", {}}, zel_property_node_traverse(request.get(), ZelStep::FirstChild),
                         reply.Get());
    }
    (void)service::IsEmoneyOffered();
    return 0;
}

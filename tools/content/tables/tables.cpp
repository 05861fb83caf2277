/*
 * Plans one job for each file in four source folders; when run, the job reads the file, checks it
 * if it is XML, converts its encoding if its name asks for that, and writes it to the data tree.
 * Destinations are settled during planning, except that the service configuration is multiplied
 * only when it is written.
 */
#include "tools/content/tables/tables.h"

#include "tools/content/frame/text.h"
#include "tools/content/frame/xml.h"

namespace content {
namespace {

constexpr struct {
    std::string_view from;
    std::string_view to;
} kFolders[] = {
    {"tables", "/data/others"},
    {"service", "/data/service"},
    {"prop", "/prop"},
    {"license", "/data/license"},
};

constexpr std::string_view kCodePageMark = ".sjis";

/// The game asks for the service configuration by the region and cabinet letters of its soft id.
constexpr std::string_view kServiceConfig = "/prop/orb3-config.xml";
constexpr std::string_view kRegionLetters = "jkayu";
constexpr std::string_view kCabinetLetters = "fgh";

std::vector<std::string> Destinations(const std::string& path) {
    if (path != kServiceConfig)
        return {path};
    // Five regions and three cabinets make 15 files with the same content, from orb3-config-jf.xml
    // to orb3-config-uh.xml.
    std::vector<std::string> paths;
    for (const char region : kRegionLetters) {
        for (const char cabinet : kCabinetLetters)
            paths.push_back(std::string("/prop/orb3-config-") + region + cabinet + ".xml");
    }
    return paths;
}

void CopyTable(Job& job, const std::string& source, const std::string& destination) {
    std::string bytes = job.Read(source);
    // The parsed result is dropped: this is only a check, and the bytes go on as they were read.
    if (source.ends_with(".xml"))
        ParseXml(bytes, source);
    if (source.find(kCodePageMark) != std::string::npos) {
        // The declaration has to name the encoding that the bytes are about to get, or a reader
        // would decode them wrongly.
        for (const char* declared : {"encoding=\"UTF-8\"", "encoding=\"utf-8\""})
            bytes = ReplaceAll(std::move(bytes), declared, "encoding=\"Shift_JIS\"");
        bytes = ToCodePage932(bytes, {source, 1});
    }
    for (const std::string& path : Destinations(destination))
        job.Write(path, bytes);
}

}  // namespace

void PlanTables(Plan& plan) {
    for (const auto& folder : kFolders) {
        for (const std::string& source : plan.GetSources().Files(std::string(folder.from))) {
            // Cutting off the folder's name leaves the slash after it: tables/a.sjis.xml becomes
            // /data/others/a.xml.
            const std::string destination =
                std::string(folder.to) + ReplaceAll(source.substr(folder.from.size()), kCodePageMark, "");
            // The job holds copies of both paths, so it does not depend on the loop's variables
            // when it runs.
            plan.Add({.name = destination,
                      .run = [=](Job& job) { CopyTable(job, source, destination); },
                      .settings = source});
        }
    }
}

}  // namespace content

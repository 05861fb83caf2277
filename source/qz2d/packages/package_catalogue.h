#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "host/zel/thread.h"
#include "platform/region.h"

// The game knows its graphics packages by number. The catalogue (content/tables/graphics_packages.xml) gives each
// number a file name pattern, and the name map the file name in the cabinet's language.

namespace QZ2D {
class CFileData;
}

namespace qz2d {

inline constexpr int kIfsResourceCount = 406;

/// When a package is loaded. Those below kIfsGroupScene stay resident.
inline constexpr int kIfsGroupStartUp = 0;
inline constexpr int kIfsGroupTestMode = 1;
inline constexpr int kIfsGroupPrintedCard = 3;
inline constexpr int kIfsGroupScene = 5;

enum class IfsLanguageKind : std::int32_t { None, TwoLetters, OneLetter };

/// The language of the twins that packages without a language of their own are read from.
enum class TwinLanguage { None, Japanese, Korean };

struct IfsResourceEntry {
    std::string pattern;  ///< Below the package folder; "%s" stands for the language suffix.
    int group = kIfsGroupScene;
    IfsLanguageKind language = IfsLanguageKind::None;
    int loadMode = 1;  ///< The texture mode of its load requests.
};

}  // namespace qz2d

using IfsResourceTable = std::map<int, qz2d::IfsResourceEntry>;

/// Read on first use, and empty for as long as the data tree has no catalogue.
const IfsResourceTable& GetIfsResourceTable();
/// Null for a number without a row.
const qz2d::IfsResourceEntry* GetIfsResourceEntry(int number);

namespace qz2d {
class IfsResourceNameMap;
}  // namespace qz2d

void LoadLanguagePack(qz2d::IfsResourceNameMap& names, int number, platform::RegionCode region);

namespace qz2d {

/// Names the file of each package number.
inline constexpr char kCataloguePath[] = "/data/others/graphics_packages.xml";

/// The file of a package name. The file system refuses a ".." that leaves its mount, so it is resolved here, but only
/// for the catalogue's own rows: one of those lies under /vudo. Where twins are read, a package that has a twin in
/// their language (`NAME.ja.ifs` or `NAME.ko.ifs` beside `NAME.ifs`) is read from the twin, under its own name.
std::string GetIfsPath(std::string_view folder, std::string_view name);

/// What a change of language needs of the package loader. Both calls wait for their result.
class IPackageReloader {
public:
    virtual ~IPackageReloader() = default;
    /// Takes one load of the package away; false when it had none to take.
    virtual bool Release(const std::string& name) = 0;
    virtual void Load(int number, int group) = 0;
};

/// The file name in use for each number. Any thread may use it.
class IfsResourceNameMap {
public:
    /// "" for a number without a name. The text lasts until that number's name is next changed.
    const char* Get(int number);
    void Set(int number, std::string name);

    /// Without one, a package that is loaded stays so under its old name. It must outlive its use here.
    void SetReloader(IPackageReloader* reloader);

private:
    friend void ::LoadLanguagePack(IfsResourceNameMap& names, int number, platform::RegionCode region);

    zel::Mutex m_mutex;
    std::map<int, std::string> m_names;
    /// The twins that were read when each number was named: a package of the number was read from such a twin.
    std::map<int, TwinLanguage> m_twinsNamedFor;
    IPackageReloader* m_reloader = nullptr;
};

}  // namespace qz2d

qz2d::IfsResourceNameMap& GetIfsResourceNameMap();
const char* GetIfsResourceName(int number);

/// The package of that number while it is loading or loaded.
QZ2D::CFileData* FindIfsFileData(int number);

/// Names the package for the region, or for Japan when the region has no file of it. A package that is loaded under
/// another name and has no layers is replaced by the new one, with as many loads; so is one with a twin that was
/// read in another language than the twins are read in now, or read without the twins that are read now.
void LoadLanguagePack(qz2d::IfsResourceNameMap& names, int number, platform::RegionCode region);

namespace qz2d {

/// Which twins GetIfsPath gives in place of a package where it has one; the region's language sets it.
void ReadTwins(TwinLanguage twins);
/// The twin of a picture in the language that twins are read in, `NAME.ja.png` or `NAME.ko.png`, where it has one;
/// else the path itself.
std::string FindPictureTwin(const std::string& path);
/// Japanese in Japan, Korean in Korea, and none elsewhere.
TwinLanguage TwinsOf(platform::RegionCode region);

/// LoadLanguagePack for every number of the process's name map, with the region's twins.
void LoadLanguagePacks(platform::RegionCode region);

}  // namespace qz2d

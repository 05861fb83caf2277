/*
 * Builds the table of crew rows, keyed by crew id and costume, and the packages of the result
 * illustrations, from an XML file and two rows made in code. BuildNavigatorPackageTable fills
 * both, and the order of its steps matters because the first row of a key wins. The lookups below
 * read the result through g_table and hand out pointers and references into it, so callers do not
 * own what they get.
 */
#include "gamedata/crew/crew_table.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <utility>

#include "gamedata/data_table.h"
#include "platform/property.h"

namespace {

constexpr std::string_view kTablePath = "/data/others/crew.xml";
constexpr int kLastSortGroup = 100;
constexpr int kResultIllustrationCount = 43;

struct NavigatorPackageTable {
    /// By crew id and costume.
    std::map<std::pair<int, int>, CrewData> rows;
    // Indexed by illustration number, 1 to 42. Slot 0 stays empty and answers for numbers out of
    // range.
    std::array<std::string, kResultIllustrationCount> resultIllustrations;

    /// The first row of a key stays.
    void Add(const CrewData& row) { rows.try_emplace({row.crewId, row.costume}, row); }
};

/// An entry of the character select that is no character.
CrewData MakeSpecialRow(int crewId, const char* iconImage, const char* nameImage) {
    // Fields not set here keep the defaults of CrewData, including the costume, which is part of
    // the key.
    CrewData row;
    row.crewId = crewId;
    row.sortGroup = kLastSortGroup;
    row.kind = gamedata::CrewKind::Navigator;
    row.displayClass = 1;
    row.iconImage = iconImage;
    row.nameImage = nameImage;
    row.iconFile = "psd_crew_none";
    return row;
}

CrewData ReadRow(platform::PropertyNode node) {
    // Values are taken as they come; the caller checks id and costume before it adds the row.
    CrewData row{
        .crewId = node.Get("id@"),
        .costume = node.Get("costume@"),
        .sortGroup = node.Get("sort@"),
        .kind = node.Get<gamedata::CrewKind>("kind@"),
        .displayClass = node.Get("class@"),
        .resultIllustration = node.Get("illustration@"),
        .package = node.GetText("package@"),
        .matchingPackage = node.GetText("matching_package@"),
        .iconImage = node.GetText("icon@"),
        .nameImage = node.GetText("name@"),
        .iconFile = node.GetText("icon_file@"),
        .rightsNotice = node.GetSjis("rights@"),
        .live2dModels = {},
        .defaultDisabled = node.Get("disabled@") != 0,
        .ownedPerCostume = node.Get("owned_per_costume@") != 0,
    };
    for (platform::PropertyNode model : node.All("model"))
        row.live2dModels.push_back(model.Get("number@"));
    return row;
}

bool IsIllustrationNumber(int number) {
    return number > 0 && number < kResultIllustrationCount;
}

NavigatorPackageTable BuildNavigatorPackageTable() {
    NavigatorPackageTable table;
    // Added before the file is read, so a row of the file with the same key cannot replace it.
    table.Add(
        MakeSpecialRow(gamedata::kFavouriteRandomCrew, "icon_favorite_random_i_orb", "name0_favorite_random_i_orb"));
    const auto tree = CZelProperty::Load(kTablePath);
    for (platform::PropertyNode node : tree.All("crews/crew")) {
        const CrewData row = ReadRow(node);
        // Keeps out id 0, which GetCrewData takes as a request for the default crew, and costumes
        // out of range, since GetCrewOwnedState shifts by the costume number.
        if (row.crewId > 0 && row.crewId < gamedata::kCrewIdCount && row.costume >= 0 &&
            row.costume < gamedata::kCostumeCount)
            table.Add(row);
    }
    // The table may give the default crew a navigator; without it the crew is only an icon.
    table.Add(MakeSpecialRow(gamedata::kDefaultCrew, "icon_nocrew_i_orb", ""));
    for (platform::PropertyNode node : tree.All("crews/illustration")) {
        // Unlike with the crews, a later entry replaces an earlier one of the same number.
        if (const int number = node.Get("number@"); IsIllustrationNumber(number))
            table.resultIllustrations[number] = node.GetText("package@");
    }
    return table;
}

gamedata::DataTable<NavigatorPackageTable> g_table(BuildNavigatorPackageTable);

}  // namespace

namespace gamedata {

// Does no fallback of its own: a missing key gives null, and GetCrewData decides what stands in
// for it.
const CrewData* FindCrewRow(int crewId, int costume) {
    const auto found = g_table->rows.find({crewId, costume});
    return found == g_table->rows.end() ? nullptr : &found->second;
}

}  // namespace gamedata

std::vector<int> GetDefaultDisabledCrewIds() {
    std::vector<int> crewIds;
    for (const auto& [key, row] : g_table->rows) {
        // Only the row of costume 0 decides, so an id appears at most once and the flag on another
        // costume has no effect here.
        if (row.costume == 0 && row.defaultDisabled)
            crewIds.push_back(row.crewId);
    }
    return crewIds;
}

namespace gamedata {

const std::string& GetResultIllustrationPackage(int number) {
    // 42 has its own slot; 43 or -1 gets the empty text of slot 0.
    return g_table->resultIllustrations[IsIllustrationNumber(number) ? number : 0];
}

std::vector<std::string> ListResultIllustrationPackages() {
    std::vector<std::string> packages;
    // Kept in number order but without the gaps, so a position is not an illustration number: with
    // only 3 and 7 filled, they land at 0 and 1.
    std::ranges::copy_if(g_table->resultIllustrations, std::back_inserter(packages),
                         [](const std::string& package) { return !package.empty(); });
    return packages;
}

}  // namespace gamedata

/*
 * Builds background descriptions in code and looks them up: one table by theme number and one by
 * special id, each made at its first use and then only read. MakeThemes first puts whole sets in
 * its table and then lets further functions change single themes through at(), which throws if a
 * theme is not there. Layers, clips, callbacks and post-effect chains are only described here, and
 * callers get a copy of a set. GetSpecialBackgroundId tells whether a chart has a special set.
 */
#include <map>
#include <utility>

#include "game/view/background/background_set.h"
#include "game/view/background/layer_callbacks.h"

namespace Game {
namespace {

using enum BackgroundPlacement;
using enum BackgroundEffect;
using Layer = BackgroundLayerDesc;
using Table = std::map<int, BackgroundSet>;

constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kNightBlue = 0xFF000213;
constexpr const char* kCharacter = "chara";
constexpr const char* kCharacterEffect = "chara_effect";
constexpr const char* kCharacterClip = "chara_usr";

BackgroundTunnelDesc Square(const char* texture, float speed = 1) {
    return {texture, 4, 45, speed, 20, 500};
}

BackgroundTunnelDesc Octagon(const char* texture, float speed = 1) {
    return {texture, 8, 67.5f, speed, 20, 500};
}

// Fills in the main layer only, with filtering on and black as its color; layers, tunnels and
// effects stay as BackgroundSet has them by default, and the caller changes what differs
// afterwards.
BackgroundSet Plain(int package, float scale, bool centred) {
    BackgroundSet set;
    set.main = {.package = package, .scale = scale, .centred = centred, .filter = true, .color = kBlack};
    return set;
}

/// Adds a layer of the main layer's package and scale. The reference holds until the next one is added.
Layer& AddLayer(BackgroundSet& set, const char* symbol, BackgroundPlacement placement, int slot) {
    // Package and scale are copied now, so those of set.main must be final before this is called:
    // theme 53 is made with package 180 and scale 1.5, and its chara layer takes both.
    return set.layers.emplace_back(Layer{set.main.package, set.main.scale, symbol, placement, slot});
}

Layer& AddFiltered(BackgroundSet& set, const char* symbol, int slot) {
    Layer& layer = AddLayer(set, symbol, Own, slot);
    layer.filter = true;
    return layer;
}

/// The picture is turned to gold, behind the lane and on it.
std::vector<BackgroundPostEffectDesc> GoldEffects() {
    // The clip nomal_usr shows the capture as it is, and gold_usr the picture after stage 0, the
    // color conversion. The layer bg_hanten is created from the background's main package, the one
    // handed to PostEffectProcessor.
    const BackgroundCompositeDesc gold{"bg_hanten", {"nomal_usr"}, {{"gold_usr", 0}}};
    return {{{ColorConversion}, {gold}, 68, 64, 66}, {{ColorConversion}, {gold}, 54, 55, 56}};
}

// Shared by theme 105 and special set 1, which differ in package and crew; special set 1 then adds
// a third layer after the two made here.
BackgroundSet Blinds(int package, int crewId) {
    BackgroundSet set = Plain(package, 1, false);
    set.main.symbol = "bg_top";
    set.main.clearClips = {"bg_all_usr"};
    AddLayer(set, "bg_on", Own, 3);
    AddLayer(set, "bg_blind", Own, 2);
    set.crews = {{crewId, 7}};
    set.extraPackages = {381};
    set.postEffects = GoldEffects();
    return set;
}

/// Themes 1 to 37 and the later ones that are a package and a tunnel. A family differs only in the tunnel's speed.
void AddTunnelThemes(Table& table) {
    const struct {
        std::vector<std::pair<int, float>> speeds;  ///< by theme
        int package;
        BackgroundTunnelDesc tunnel;
        std::uint32_t color = kBlack;
    } families[] = {
        {{{1, 1}, {5, 2}}, 21, Octagon("dome")},
        {{{2, 2}, {6, 3}}, 22, Square("space"), 0xFF001417},
        {{{3, 1}, {7, 2}}, 23, Square("pop")},
        {{{4, 2}, {8, 3}}, 24, Square("moon"), 0xFFBF9774},
        {{{9, 1}, {10, 1}}, 25, Octagon("domered")},
        {{{11, 1}, {12, 2}, {13, 3}}, 87, Square("moon2"), kNightBlue},
        {{{14, 1}, {15, 2}, {16, 3}}, 88, Square("moon3"), kNightBlue},
        {{{17, 1}, {18, 2}, {19, 3}}, 90, Square("ztc01"), kNightBlue},
        {{{20, 1}, {21, 2}, {22, 3}}, 95, Octagon("blaster")},
        {{{23, 1}, {24, 2}, {25, 3}}, 96, Square("ledger"), kNightBlue},
        {{{26, 1}, {27, 2}, {28, 3}}, 98, Octagon("iseki")},
        {{{29, 1}, {30, 2}, {31, 3}}, 106, Octagon("star")},
        {{{32, 1}, {33, 2}, {34, 3}}, 111, Octagon("star")},
        {{{35, 1}, {36, 2}, {37, 3}}, 112, Square("ztc01")},
        {{{52, 1}}, 178, Square("sky")},
        {{{55, 1}, {56, 2}}, 185, Square("genom4"), kNightBlue},
        {{{57, 1}, {58, 2}}, 185, Octagon("tunnel8")},
        {{{59, 1}, {60, 2}}, 186, Octagon("beam8")},
        {{{63, 1}}, 189, Square("pop2")},
    };
    for (const auto& family : families) {
        for (const auto& [number, speed] : family.speeds) {
            BackgroundSet& set = table[number] = Plain(family.package, 1.5f, true);
            set.main.color = family.color;
            // The tunnel is copied for each theme and then given its own scrollFactor: theme 7
            // gets package 23, the pop tunnel and a factor of 2.
            set.tunnels.emplace_back(family.tunnel).scrollFactor = speed;
        }
    }
    // These themes come from the loop above, so the changes must follow it: the assignment there
    // would undo them.
    for (int number : {1, 5, 9, 10})
        table.at(number).main.verticalOffset = 40;
    for (int number : {4, 8, 9, 10, 11, 12, 13})
        table.at(number).main.filter = false;
}

void AddPlainThemes(Table& table) {
    // With the tunnel themes and with 105 and 109, which are made elsewhere, these two lists cover
    // the numbers 0 to 109 without a gap. Theme 0 must stay among them, since
    // BuildBackgroundLayers falls back to it with at().
    constexpr std::pair<int, int> kEnlarged[] = {
        {0, 20},   {38, 123}, {39, 128}, {40, 134}, {41, 135}, {42, 136}, {43, 141}, {44, 142}, {45, 145},
        {46, 146}, {47, 148}, {48, 160}, {49, 161}, {50, 163}, {51, 164}, {53, 180}, {54, 181}, {61, 187},
        {62, 188}, {64, 190}, {65, 210}, {66, 211}, {67, 212}, {68, 213}, {69, 217}, {70, 218}, {71, 219},
        {72, 220}, {73, 223}, {74, 224}, {77, 258}, {78, 259}, {79, 266}, {80, 273}, {81, 274}};
    constexpr std::pair<int, int> kFullSize[] = {{75, 228},  {76, 227},  {82, 291},  {83, 308},  {84, 310},  {85, 332},
                                                 {86, 335},  {87, 336},  {88, 337},  {89, 338},  {90, 345},  {91, 348},
                                                 {92, 350},  {93, 351},  {94, 357},  {95, 358},  {96, 359},  {97, 360},
                                                 {98, 363},  {99, 366},  {100, 367}, {101, 372}, {102, 373}, {103, 378},
                                                 {104, 380}, {106, 385}, {107, 386}, {108, 387}};
    for (const auto& [number, package] : kEnlarged)
        table[number] = Plain(package, 1.5f, true);
    for (const auto& [number, package] : kFullSize)
        table[number] = Plain(package, 1, number == 76 || number == 90);
    table.at(53).main.color = 0xFF00183B;
    table.at(76).main.symbol = "ap_bg_all";
}

/// The layers that need no more than a place. A theme's layers are numbered in the order of these rows.
void AddSimpleLayers(Table& table) {
    constexpr bool kTilts = true;
    // Rows are applied from top to bottom, and a theme may be in several: theme 95 gets chara,
    // bg_effect and bg_top as its layers 0, 1 and 2. Moving a row can change these numbers.
    const struct {
        std::vector<int> themes;
        const char* symbol;
        BackgroundPlacement placement;
        int slot;
        bool tilt = false;
    } rows[] = {
        {{11, 12, 13}, "usagi", Centred, 7, kTilts},
        {{32, 33, 34, 40, 43, 44, 46, 48, 53, 54, 66, 67, 68, 69, 73, 74, 80, 81, 84, 87, 90, 95},
         kCharacter,
         Centred,
         2,
         kTilts},
        {{47}, "aprilfool_frame", Own, 0},
        {{47, 72, 97}, kCharacter, Own, 2},
        {{77, 78}, kCharacter, Centred, 2},
        {{50}, "hame_loop", Centred, 2, kTilts},
        {{51, 52}, "compas", Anchored, 7, kTilts},
        {{59, 60}, "beam_bg", Centred, 7, kTilts},
        {{68, 72}, "bg_text", Own, 1},
        {{69}, "bg_puchun", Own, 1},
        {{77}, "bg_red_blue", Centred, 7},
        {{89}, "text_flame", Own, 0},
        {{95}, "bg_effect", Centred, 3},
        {{98}, "bg_ue", Own, 2},
        {{53, 54, 65, 66, 67, 68, 69, 71, 72, 73, 74, 77, 78, 79, 80, 81}, "bg_top", Centred, 9},
        {{82, 83, 84, 87, 90, 91, 95, 97, 104}, "bg_top", Own, 9},
        {{93}, "bg_top", Own, 10},
        {{83, 93}, kCharacterEffect, Own, 7},
        {{83}, "cutline", Own, 1},
        {{93}, "cutin", Own, 2},
    };
    for (const auto& row : rows)
        for (int number : row.themes)
            AddLayer(table.at(number), row.symbol, row.placement, row.slot).tilt = row.tilt;
}

void AddExtraPackages(Table& table) {
    // Appended, not assigned, so themes in both lists keep both: 92 and 93 end with 349 followed
    // by 309.
    for (int number : {91, 92, 93, 102, 103, 109})
        table.at(number).extraPackages.push_back(349);
    for (int number : {82, 83, 84, 87, 92, 93, 95, 97, 98})
        table.at(number).extraPackages.push_back(309);
    table.at(104).extraPackages.push_back(381);
}

void AddMovingClips(Table& table) {
    for (int number : {88, 94}) {
        BackgroundSet& set = table.at(number);
        set.tunnels = {{"exg1", 6, 0, 1, 20, 125}};
        set.main.clipPairs = {{"particle_x_usr", "particle_x_usr/particle_z_usr"},
                              {"curve_crea_x_usr", "curve_crea_x_usr/curve_crea_z_usr"},
                              {"curve_nomal_x_usr", "curve_nomal_x_usr/curve_nomal_z_usr"}};
    }
    table.at(96).main.knobClips = {"heart_x_usr", "heart_x_usr/heart_y_usr"};
}

void AddCrewStages(Table& table) {
    table.at(83).crews = {{108, 2}};

    BackgroundSet& duet = table.at(92);
    // The first tunnel is left empty so that the star becomes the second entry of the list.
    duet.tunnels = {{}, Octagon("star", 2)};
    AddLayer(duet, "bg_top", Own, 9).clearClips = {"bg_all_05_usr", "bg_all_04_usr", "bg_all_03_usr"};
    AddLayer(duet, "bg_1and2", Own, 10).clearClips = {"bg_all_02_usr", "bg_all_01_usr"};
    duet.crews = {{126, 2}, {127, 3}};
    // ChromaticAberration is in both chains. A command tells the two apart by its id, which picks
    // the set, as param counts only within one set.
    duet.postEffects = {{{ChromaticAberration, Noise, CrtMonitor}, {}, {}, 66, 67},
                        {{ColorConversion, ChromaticAberration, RadicalBlur}, {}, 43, 44, 69}};

    // The numbers are stages of the chain set below, CrtMonitor, ChromaticAberration, Noise: 0 is
    // the picture after the first, 1 after the second and 2 the finished one. bg_base_usr and
    // bg1_usr show the capture without effects. Reordering the chain changes what these clips
    // show.
    const BackgroundCompositeDesc holes{kCharacter,
                                        {"bg_base_usr", "bg1_usr"},
                                        {{"ana_usr", 2},
                                         {"bg0_usr", 2},
                                         {"bg2_usr", 0},
                                         {"bg3_usr", 0},
                                         {"ana_migi_usr", 2},
                                         {"ana_hidari_usr", 2},
                                         {"ana_migi2_usr", 2},
                                         {"ana_hidari2_usr", 2},
                                         {"ana_saigo_usr", 1}}};
    table.at(93).crews = {{125, 2}};
    table.at(93).postEffects = {{{CrtMonitor, ChromaticAberration, Noise}, {holes}, 43, 44, 69}};

    table.at(98).main.clearClips = {"bg_in_usr", "bg_out_usr"};
    table.at(98).crews = {{132, 3}};

    BackgroundSet& spotlit = table.at(99);
    AddFiltered(spotlit, "chara_front", 3);
    AddFiltered(spotlit, "chara_back", 7);
    AddFiltered(spotlit, "bg_all_on", 2).clearClips = {"light_mae_usr"};
    spotlit.crews = {{135, 7}};
    spotlit.postEffects = {{{ChromaticAberration, RadicalBlur, CrtMonitor}, {}, {}, 64, 65}};

    table[105] = Blinds(383, 145);
}

void AddArenas(Table& table) {
    // Touches the main layer only, so the layers, crews and effects that theme 99 got in
    // AddCrewStages stay. The clip list is replaced, not extended.
    const auto light = [&](int number, const char* clip, BackgroundLayerCallback onCreate,
                           BackgroundLayerCallback onTrigger) {
        BackgroundDesc& main = table.at(number).main;
        main.clearClips = {clip};
        main.onCreate = std::move(onCreate);
        main.onTrigger = std::move(onTrigger);
    };
    light(99, "light_usiro_usr", BgRootInXrgNon, {});
    light(100, "light_usiro_usr", BgRootInXrgNon, BgXrgIn);
    light(106, "bgef_crea_usr", BgRootNonMonitorsNon, BgRootInMonitorsIn);
    light(107, "light_usr", BgRootNonXrgNon, BgRootInXrgIn);

    BackgroundSet& screens = table.at(106);
    screens.main.symbol = "bg_back_omm";
    screens.main.labelGroups = {{{"monitor_screen_L_usr", "monitor_screen_R_usr"},
                                 {"in1", "in2", "in3", "in4", "in5", "in6", "in7", "in8", "in9"}}};
    // The reference must be used up before the next AddLayer, as a growing vector moves its
    // elements and would leave front dangling.
    Layer& front = AddFiltered(screens, "bg_xrgs3_on_omm", 3);
    front.onCreate = BgRootNon;
    front.onTrigger = BgRootIn;
    AddLayer(screens, "bgef_top", Own, 2);
    screens.crews = {{156, 8}, {157, 6}, {157, 5}, {158, 7}, {158, 4}};
}

void AddAirship(BackgroundSet& set) {
    AddFiltered(set, "background", 3);
    Layer& ship = AddFiltered(set, "ar_main", 2);
    const std::vector<std::string> laserLabels{"in", "out", "in2"};
    // For a3_r the clip is airship_usr/laser_a3_r_usr and the part inside it is laser_xa3_usr,
    // since substr keeps only the first two characters and drops the side.
    for (const std::string turret : {"a3_r", "a2_r", "a1_r", "a1_l", "a2_l", "a3_l"}) {
        const std::string clip = "airship_usr/laser_" + turret + "_usr";
        ship.labelGroups.push_back({{clip + "/laser_x" + turret.substr(0, 2) + "_usr"}, laserLabels});
        ship.frameTweens.push_back({clip, "0", "100"});
    }
    // These lasers get no inner part and no tween. With the loops in this order, labelGroups holds
    // the turrets at 0 to 5, these lasers at 6 to 11, the character's clip at 12 and the path "/"
    // at 13.
    for (const std::string laser : {"b_r", "c_r", "c_l", "b_l", "shipef_r", "shipef_l"})
        ship.labelGroups.push_back({{"airship_usr/laser_" + laser + "_usr"}, laserLabels});
    ship.labelGroups.push_back({{kCharacterClip}, {"in", "out"}});
    ship.labelGroups.push_back({{"/"}, {"in", "in2", "out", "in3", "out2"}});
    AddLayer(set, "bg_top", Own, 9);
    set.postEffects = {{{ColorConversion, ChromaticAberration}, {}, 43, 44, 69}};
}

void AddRain(BackgroundSet& set) {
    // Added hidden, it still counts as layer 0, before the character at 1 and bg_top at 2.
    AddFiltered(set, "bg_on_raindrop", 0).visible = false;
    AddFiltered(set, kCharacter, 2).labelGroups = {{{kCharacterClip}, {"in1", "in2", "in3", "in4", "in5"}}};
    AddLayer(set, "bg_top", Own, 9);
}

void AddWings(BackgroundSet& set) {
    set.main.clearClips.clear();
    set.main.labelGroups = {{{"/"}, {"non", "in1", "in2", "in3", "out"}},
                            {{"/riot_usr/body_usr"}, {"in2", "in3", "out"}},
                            {{"/riot_usr/wing_usr"}, {"in2", "in3", "out"}},
                            {{"/moon_usr"}, {"non", "in1", "in2", "in3", "out"}},
                            {{"/riot_usr/wing_usr/blade_usr"}, {"stop", "loop"}}};
}

// The main layer has no package, so AddLayer would give the layers none either. Each row therefore
// names its own, and what a row leaves out keeps the default of BackgroundLayerDesc.
BackgroundSet Monitors() {
    BackgroundSet set;
    set.main.package = kNoBackgroundPackage;
    set.layers = {{.package = kMonitorPackage,
                   .symbol = "bg_all",
                   .prioritySlot = 7,
                   .filter = true,
                   .onCreate = BgSetUpCharaMonitor,
                   .onTrigger = BgMonitorInReady},
                  {.package = kMonitorPackage, .symbol = "eff_flash", .prioritySlot = 0, .visible = false},
                  {.package = 348, .symbol = "bg_all", .prioritySlot = 9, .clearClips = {"/"}},
                  {.package = 348, .symbol = "bg_top", .prioritySlot = 10}};
    // ColorConversion stands twice, so the first set has two instances of it, which a command
    // picks with param 0 or 1. Without a main package composites could not be shown, and neither
    // set has them.
    set.postEffects = {{{ColorConversion, ColorConversion}, {}, 64, 65, 68}, {{Luminous}, {}, 57, 58, 64}};
    return set;
}

// The order matters: AddTunnelThemes and AddPlainThemes assign whole sets and would wipe out
// changes made before them. AddExtraPackages comes last as it appends to theme 109, which is made
// just before it.
Table MakeThemes() {
    Table table;
    AddTunnelThemes(table);
    AddPlainThemes(table);
    AddSimpleLayers(table);
    AddMovingClips(table);
    AddCrewStages(table);
    AddArenas(table);
    AddAirship(table.at(102));
    AddRain(table.at(103));
    AddWings(table.at(108));
    table[109] = Monitors();
    AddExtraPackages(table);
    return table;
}

Table MakeSpecialSets() {
    Table table;
    BackgroundSet& boss = table[0] = Plain(128, 1.5f, true);
    boss.main.clearClips.clear();
    boss.main.symbol = "bg_all_sp";

    AddLayer(table[1] = Blinds(382, 144), "bg_blind_ue", Own, 0).hideAtEnd = true;

    BackgroundSet& paws = table[2];
    paws.tunnels = {Square("pop", 2), Square("space", 2), {}};
    paws.main.package = kNoBackgroundPackage;
    paws.layers = {
        {.package = 402, .symbol = "bg_paw", .placement = Centred, .prioritySlot = 7, .tilt = true, .filter = true},
        {.package = 402, .symbol = "bg_space", .prioritySlot = 9, .filter = true},
        {.package = 23, .scale = 1.5f, .symbol = "bg_all", .prioritySlot = 10, .clearClips = {"/"}, .filter = true}};
    return table;
}

}  // namespace

BackgroundSet BuildBackgroundLayers(int number) {
    // Built once, at the first call; the return copies the set, so callers may change theirs.
    static const Table themes = MakeThemes();
    // A number without a theme, such as 110 or -1, gives theme 0.
    return themes.at(themes.contains(number) ? number : 0);
}

BackgroundSet GetBackgroundLayers(int specialId) {
    static const Table sets = MakeSpecialSets();
    // An unknown id falls back to theme 0, not to special set 0, which is a set of its own.
    return sets.contains(specialId) ? sets.at(specialId) : BuildBackgroundLayers(0);
}

std::optional<int> GetSpecialBackgroundId(std::uint32_t musicId, std::uint32_t difficulty,
                                          std::uint32_t zudaRozudPosition) {
    constexpr std::uint32_t kGoldPosition = 71;
    constexpr struct {
        std::uint32_t musicId, difficulty;
        int specialId;
    } kCharts[] = {{610, 3, 0}, {642, 3, 2}};

    // Tested before the charts, so position 71 gives 1 even for music 610 at difficulty 3, which
    // otherwise gives 0. As 0 is a real id, a caller must test for an empty result and not for
    // zero.
    if (zudaRozudPosition == kGoldPosition)
        return 1;
    for (const auto& chart : kCharts)
        if (chart.musicId == musicId && chart.difficulty == difficulty)
            return chart.specialId;
    return std::nullopt;
}

}  // namespace Game

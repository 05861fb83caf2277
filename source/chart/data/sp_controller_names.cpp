/*
 * Holds the spellings that a special-control row may use for numbers and turns them into a lookup
 * table. One array feeds both ways in: the span hands out the raw entries, and the function fills
 * a SymbolTable from that span on its first call and returns the same one from then on. All groups
 * go into that one table, so a spelling has to stand for the same number wherever it is used,
 * while numbers may repeat. The numbers of controls and sub-commands must match SpControlType and
 * SpecialCommand, since the chart builders compare rows with those enums.
 */
#include "chart/data/sp_controller_names.h"

namespace NYLTYPES {
namespace {

// Chart files rely on every spelling here, the odd ones too: "CAM_rotX" is not "CAM_RotX".
// clang-format off
constexpr SymbolTable::Entry kNames[] = {
    // Controls.
    {"NONE", 0}, {"CAM_PosY", 1}, {"CAM_PosZ", 2}, {"CAM_Radi", 3}, {"CAM_RotX", 4}, {"CAM_rotX", 5}, {"AIRL_RotX", 6},
    {"AIRR_RotX", 7}, {"AIRL_PosX", 8}, {"AIRR_PosX", 9}, {"BIL_RotZ", 10}, {"AIRL_ScaX", 11}, {"AIRR_ScaX", 12},
    {"SpecialF", 13}, {"SpecialN", 14}, {"Tilt_Mag", 15}, {"Realize", 16}, {"Tilt", 17}, {"LaneY", 18}, {"HudY", 19},
    {"BAROFF", 25}, {"BAR", 26}, {"LaneX", 27}, {"GEO_RotZ", 28}, {"3D_Scroll", 30}, {"BGROT", 31}, {"ManualSpeed", 45},
    {"BgSpeed", 20}, {"Morphing0", 21}, {"Morphing1", 22}, {"Morphing2", 23}, {"Morphing3", 24}, {"GEO_RotZ", 28},
    {"GEO_RotX", 29}, {"3DBG_PosZ", 32}, {"3DBG_RotZ", 33}, {"EXBG_RotZ", 34}, {"EXBG_Scale", 35}, {"EXBG_PosX", 36},
    {"EXBG_PosY", 37}, {"3DBG_Speed", 42}, {"3DNotes", 43}, {"2DNotes", 44},

    // Sub-commands of "SpecialN".
    {"EFFECTL_PAGE", 1}, {"EFFECTR_PAGE", 2}, {"BGDISP", 3}, {"LANEDISP", 4}, {"EFFECTL_JLINE", 5},
    {"EFFECTR_JLINE", 6}, {"EXBG", 7}, {"EXMC_LABEL", 8}, {"EXMC_PARAM", 9}, {"SIDEBG", 28}, {"QORVAN", 29},
    {"LANECLEARCOL", 10}, {"LANECOL", 33}, {"SE", 11}, {"SE2", 30}, {"DISABLE_PRE_EFFECT_LINE", 31},
    {"RENDER_PRESET", 32}, {"EXBGTEX", 12}, {"ADJRVZ", 13}, {"EXBGROTF", 14}, {"BIL_H", 15}, {"EXBG_Frame", 16},
    {"EXBG_Speed", 17}, {"3DBG_Blend", 18}, {"4ObjMode", 19}, {"LANEMODEL0", 20}, {"LANEMODEL1", 21},
    {"LANEMODEL2", 22}, {"LANEMODEL3", 23}, {"FRAME", 24}, {"SIDE", 25},

    // Lasers.
    {"AIRL", 0}, {"AIRR", 1},

    // Layer effects, and the controls of the second and third EX layer.
    {"OFF", 0}, {"ON", 1}, {"RESTART", 2}, {"IN", 3}, {"IN1", 4}, {"IN2", 5}, {"IN3", 6}, {"IN4", 7}, {"IN5", 8},
    {"IN6", 9}, {"IN7", 10}, {"IN8", 11}, {"IN9", 12}, {"OUT", 13}, {"OUT1", 14}, {"OUT2", 15}, {"OUT3", 16},
    {"OUT4", 17}, {"OUT5", 18}, {"OUT6", 19}, {"OUT7", 20}, {"EX2_IN", 21}, {"EX2_IN1", 22}, {"EX2_IN2", 23},
    {"EX2_IN3", 24}, {"EX2_IN4", 25}, {"EX2_IN5", 26}, {"EX2_IN6", 27}, {"EX2_IN7", 28}, {"EX2_IN8", 29},
    {"EX2_IN9", 30}, {"EX2_OUT", 31}, {"EX2_OUT1", 32}, {"EX2_OUT2", 33}, {"EX2_OUT3", 34}, {"EX2_OUT4", 35},
    {"EX2_OUT5", 36}, {"EX2_OUT6", 37}, {"EX2_OUT7", 38}, {"EX2_NON", 39}, {"EX2_OFF", 71}, {"EX2_ON", 72},
    {"EXBG2_PosX", 38}, {"EXBG2_PosY", 39}, {"EXBG3_PosX", 40}, {"EXBG3_PosY", 41}, {"EX3_IN", 40}, {"EX3_IN1", 42},
    {"EX3_IN2", 44}, {"EX3_IN3", 46}, {"EX3_OUT", 41}, {"EX3_OUT1", 43}, {"EX3_OUT2", 45}, {"EX3_OFF", 73},
    {"EX3_ON", 74},

    // Layer effects of particular stages.
    {"8THZTC_RED_IN", 47}, {"8THZTC_RED_BLUE", 48}, {"8THZTC_RED_OUT", 49}, {"8THZTC_BLUE_IN", 50},
    {"8THZTC_BLUE_RED", 51}, {"8THZTC_BLUE_OUT", 52}, {"KASTROMASK_IN", 53}, {"KASTROMASK_IN_WITHOUT_VELKA", 54},
    {"SORANE_IN", 55}, {"SORANE_IN1", 56}, {"SORANE_IN2", 57}, {"XRG2_BASE_IN", 58}, {"XRG2_MONITOR_IN", 59},
    {"XRG2_SCREEN_IN", 60}, {"BASE_IN1", 61}, {"BASE_IN2", 62}, {"BASE_IN3", 63}, {"BASE_IN4", 64}, {"BASE_IN5", 65},
    {"BASE_IN6", 66}, {"BASE_IN7", 67}, {"BASE_IN8", 68}, {"BASE_IN9", 69}, {"BASE_OUT", 70}, {"SOUL_INTRO", 75},
    {"SOUL_SPEED_HALF", 76}, {"SOUL_SPEED_NORMAL", 77}, {"SOUL_PHASE_A", 78}, {"SOUL_PHASE_B", 79},
    {"SOUL_CHARA_OPEN", 80}, {"SOUL_BLUESCREEN", 81}, {"SOUL_REBOOT", 82}, {"SOUL_WAVECHANGE", 83}, {"SOUL_APPEAR", 84},
    {"SOUL_FINALATTACK", 85}, {"SOUL_ATTACK_OUT", 86},

    // Whether a layer effect reaches child clips.
    {"RECURSIVE", 0}, {"NONRECURSIVE", 1},

    // Single layouts and sounds.
    {"2dnDisk", 2}, {"s50_tutorial_flame_in", 22}, {"virtical_se", 80}, {"s50_finale_flame_in", 21},
    {"se_08_big008", 7}, {"EXTEND_SAMPLER", -1},

    // The monitor wall: its sub-command, its monitors and their moves.
    {"APC", 26}, {"MONITOR1", 0}, {"MONITOR2", 1}, {"MONITOR3", 2}, {"MONITOR4", 3}, {"MONITOR5", 4}, {"MONITOR6", 5},
    {"MONITOR7", 6}, {"MONITOR8", 7}, {"MONITOR9", 8}, {"MONITOR10", 9}, {"MONITOR11", 10}, {"MONITOR12", 11},
    {"MONITOR13", 12}, {"MONITOR14", 13}, {"MONITOR15", 14}, {"MONITOR16", 15}, {"MONITOR17", 16}, {"MONITOR18", 17},
    {"MONITOR19", 18}, {"MONITOR20", 19}, {"MONITOR21", 20}, {"MONITOR22", 21}, {"MONITOR23", 22}, {"MONITOR24", 23},
    {"MONITOR25", 24}, {"MONITOR26", 25}, {"MONITOR27", 26}, {"MONITOR28", 27}, {"MONITOR29", 28}, {"MONITOR30", 29},
    {"APC_NON", 0}, {"APC_SOLO", 1}, {"APC_RIGHT", 2}, {"APC_LEFT", 3}, {"APC_OUT_RIGHT", 4}, {"APC_OUT_LEFT", 5},
    {"APC_TOP_SOLO", 6}, {"APC_TOP_DISIDE", 7}, {"APC_TOP_RIGHT", 8}, {"APC_TOP_LEFT", 9}, {"APC_SOLO_RIGHT", 10},
    {"APC_SOLO_LEFT", 11}, {"APC_RIGHT_SOLO", 12}, {"APC_LEFT_SOLO", 13}, {"APC_RIGHT_OUT", 14}, {"APC_LEFT_OUT", 15},
    {"APC_RIGHT_OUT_SOLO", 16}, {"APC_LEFT_OUT_SOLO", 17}, {"APC_SOLO_UP_OUT", 18}, {"APC_SOLO_RIGHT_OUT", 19},
    {"APC_SOLO_LEFT_OUT", 20}, {"APC_LEFT_NORMAL_BIG", 21}, {"APC_LEFT_BIG", 22}, {"APC_LEFT_BIG_NORMAL", 23},
    {"APC_LEFT_NORMAL_SMALL", 24}, {"APC_LEFT_SMALL", 25}, {"APC_LEFT_SMALL_NORMAL", 26}, {"APC_RIGHT_NORMAL_BIG", 27},
    {"APC_RIGHT_BIG", 28}, {"APC_RIGHT_BIG_NORMAL", 29}, {"APC_RIGHT_NORMAL_SMALL", 30}, {"APC_RIGHT_SMALL", 31},
    {"APC_RIGHT_SMALL_NORMAL", 32},

    // Crew motions, after their sub-command.
    {"LIVE2D", 27}, {"LIVE2D_OFF", 0}, {"LIVE2D_ON", 1}, {"LIVE2D_IN", 2}, {"LIVE2D_IDLE", 3}, {"LIVE2D_OK", 4},
    {"LIVE2D_OUT", 5}, {"LIVE2D_GOOD", 6}, {"LIVE2D_BAD", 7}, {"LIVE2D_VERYGOOD", 8}, {"LIVE2D_FENCER_IN", 9},
    {"LIVE2D_FENCER_SWORD", 10}, {"LIVE2D_FENCER_LAST", 11}, {"LIVE2D_GUNNER_IN", 12}, {"LIVE2D_GUNNER_GUN1", 13},
    {"LIVE2D_GUNNER_FLY", 14}, {"LIVE2D_GUNNER_GUN2", 15}, {"LIVE2D_GUNNER_FINAL", 16}, {"LIVE2D_MUSE_IN", 17},
    {"LIVE2D_MUSE_CHANGE5", 18}, {"LIVE2D_MUSE_CHANGE4", 19}, {"LIVE2D_MUSE_CHANGE3", 20}, {"LIVE2D_MUSE_CHANGE2", 21},
    {"LIVE2D_MUSE_CHANGE1", 22}, {"LIVE2D_MUSE_OUT", 23}, {"LIVE2D_MUSE_MEET_IN", 24}, {"LIVE2D_MUSE_MEET_OUT", 25},
    {"LIVE2D_GUEST_IN", 26}, {"LIVE2D_GUEST_OUT", 27}, {"LIVE2D_WITCH_IN", 28}, {"LIVE2D_WITCH_DRINK", 29},
    {"LIVE2D_WITCH_FLY", 30}, {"LIVE2D_WITCH_OUT", 31}, {"LIVE2D_SCRIBE_IN", 32}, {"LIVE2D_SCRIBE_EG1_IN", 33},
    {"LIVE2D_SCRIBE_EG1_OUT", 34}, {"LIVE2D_SCRIBE_EG2_IN", 35}, {"LIVE2D_SCRIBE_EG2_OUT", 36},
    {"LIVE2D_SCRIBE_EG3_IN", 37}, {"LIVE2D_SCRIBE_EG4_IN", 38}, {"LIVE2D_SCRIBE_EG4_OUT", 39}, {"LIVE2D_RAVEN_IN1", 40},
    {"LIVE2D_RAVEN_IN2", 41}, {"LIVE2D_RAVEN_LAST", 42}, {"LIVE2D_CHANGE_PRIORITY", 43}, {"LIVE2D_HERALD_IN1", 44},
    {"LIVE2D_HERALD_IN2", 45}, {"LIVE2D_HERALD_LAST1", 46}, {"LIVE2D_HERALD_LAST2", 47}, {"LIVE2D_LEAD_IN1", 48},
    {"LIVE2D_LEAD_CHANGE1", 49}, {"LIVE2D_LEAD_CHANGE4", 50}, {"LIVE2D_LEAD_CHANGE5", 51}, {"LIVE2D_LEAD_CHANGE6", 52},
    {"LIVE2D_LEAD_LAST1", 53}, {"LIVE2D_RIGHT_IN1", 54}, {"LIVE2D_RIGHT_CHANGE1", 55}, {"LIVE2D_RIGHT_CHANGE2", 56},
    {"LIVE2D_RIGHT_CHANGE3", 57}, {"LIVE2D_RIGHT_CHANGE5", 58}, {"LIVE2D_RIGHT_CHANGE6", 59},
    {"LIVE2D_RIGHT_LAST1", 60}, {"LIVE2D_LEFT_IN1", 61}, {"LIVE2D_LEFT_CHANGE1", 62}, {"LIVE2D_LEFT_CHANGE2", 63},
    {"LIVE2D_LEFT_CHANGE3", 64}, {"LIVE2D_LEFT_CHANGE4", 65}, {"LIVE2D_LEFT_CHANGE5", 66}, {"LIVE2D_LEFT_CHANGE6", 67},
    {"LIVE2D_LEFT_LAST1", 68},
};
// clang-format on

}  // namespace

// The header's extern declaration gives this const span external linkage; without that include it
// would be private to this file. constinit guarantees that it is set before any run-time
// initialiser, so start-up code elsewhere can read it in any order. It only views kNames, which
// lives as long as the program. The entries cannot be followed back from number to name: 30 is
// "3D_Scroll" as a control, "SE2" as a sub-command, "EX2_IN9" as a layer effect and
// "LIVE2D_WITCH_FLY" as a crew motion.
constinit const std::span<const SymbolTable::Entry> SpControllerNameTable = kNames;

// Gives the shared table, which callers can only read. Some names begin with a digit, such as
// "2dnDisk" and "3DNotes", so a leading digit does not prove that a text is a number. A value may
// also be negative, as "EXTEND_SAMPLER" is -1, so -1 cannot double as a sign that a name is
// unknown. Monitor names count from 1 but their values from 0: "MONITOR1" is 0 and "MONITOR30" is
// 29.
const SymbolTable& SpControllerNames() {
    // A function-local static is built when control first gets here, and only once even if several
    // threads arrive together. The call therefore also works from other static initialisers. The
    // lambda lets the table be filled in steps and still end up const.
    static const SymbolTable names = [] {
        SymbolTable table;
        // "GEO_RotZ" stands in the array twice, with 28 both times, so it does not matter which
        // entry wins. If one of them changes, the other has to change with it.
        table.AddDefaults(SpControllerNameTable);
        return table;
    }();
    // The reference stays valid until static objects are destroyed at exit, so callers may keep
    // it.
    return names;
}

}  // namespace NYLTYPES

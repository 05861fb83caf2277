/*
 * Holds the fixed data behind the soft keyboard: which keys each page has, which clip shows the
 * page, and what the three mark keys turn a character into. A caller picks a table and a clip with
 * the same page number, then acts on an entry by its kind. For a mark key it looks the character
 * up in that key's map; a character without an entry has no conversion. Keys are numbered through
 * both tables, 0 to 52 and then 53 to 91, which makes the 92 of kKeyboardKeyCount.
 */
#include "scene/sub_monitor/search/key_tables.h"

#include "platform/text/sjis.h"

namespace {

// An entry's index equals its place in this table. Inserting a key shifts the numbers of those
// behind it, the whole English table and kKeyboardKeyCount, and nothing here checks that they
// agree. Keys other than characters and space have an empty text, so the kind has to be tested
// before the text is used. Clip names are unique only within a page: key_a_usr is "あ" here and "A"
// on the other page, so a key's clip must be looked for inside its page's clip.
constexpr KeyEntry kJapaneseKeyTable[] = {
    {KeyKind::Character, "あ"_sjis, "key_a_usr", 0},          {KeyKind::Character, "い"_sjis, "key_i_usr", 1},
    {KeyKind::Character, "う"_sjis, "key_u_usr", 2},          {KeyKind::Character, "え"_sjis, "key_e_usr", 3},
    {KeyKind::Character, "お"_sjis, "key_o_usr", 4},          {KeyKind::Character, "か"_sjis, "key_ka_usr", 5},
    {KeyKind::Character, "き"_sjis, "key_ki_usr", 6},         {KeyKind::Character, "く"_sjis, "key_ku_usr", 7},
    {KeyKind::Character, "け"_sjis, "key_ke_usr", 8},         {KeyKind::Character, "こ"_sjis, "key_ko_usr", 9},
    {KeyKind::Character, "さ"_sjis, "key_sa_usr", 10},        {KeyKind::Character, "し"_sjis, "key_si_usr", 11},
    {KeyKind::Character, "す"_sjis, "key_su_usr", 12},        {KeyKind::Character, "せ"_sjis, "key_se_usr", 13},
    {KeyKind::Character, "そ"_sjis, "key_so_usr", 14},        {KeyKind::Character, "た"_sjis, "key_ta_usr", 15},
    {KeyKind::Character, "ち"_sjis, "key_ti_usr", 16},        {KeyKind::Character, "つ"_sjis, "key_tu_usr", 17},
    {KeyKind::Character, "て"_sjis, "key_te_usr", 18},        {KeyKind::Character, "と"_sjis, "key_to_usr", 19},
    {KeyKind::Character, "な"_sjis, "key_na_usr", 20},        {KeyKind::Character, "に"_sjis, "key_ni_usr", 21},
    {KeyKind::Character, "ぬ"_sjis, "key_nu_usr", 22},        {KeyKind::Character, "ね"_sjis, "key_ne_usr", 23},
    {KeyKind::Character, "の"_sjis, "key_no_usr", 24},        {KeyKind::Character, "は"_sjis, "key_ha_usr", 25},
    {KeyKind::Character, "ひ"_sjis, "key_hi_usr", 26},        {KeyKind::Character, "ふ"_sjis, "key_hu_usr", 27},
    {KeyKind::Character, "へ"_sjis, "key_he_usr", 28},        {KeyKind::Character, "ほ"_sjis, "key_ho_usr", 29},
    {KeyKind::Character, "ま"_sjis, "key_ma_usr", 30},        {KeyKind::Character, "み"_sjis, "key_mi_usr", 31},
    {KeyKind::Character, "む"_sjis, "key_mu_usr", 32},        {KeyKind::Character, "め"_sjis, "key_me_usr", 33},
    {KeyKind::Character, "も"_sjis, "key_mo_usr", 34},        {KeyKind::Character, "や"_sjis, "key_ya_usr", 35},
    {KeyKind::Character, "ゆ"_sjis, "key_yu_usr", 36},        {KeyKind::Character, "よ"_sjis, "key_yo_usr", 37},
    {KeyKind::Character, "ら"_sjis, "key_ra_usr", 38},        {KeyKind::Character, "り"_sjis, "key_ri_usr", 39},
    {KeyKind::Character, "る"_sjis, "key_ru_usr", 40},        {KeyKind::Character, "れ"_sjis, "key_re_usr", 41},
    {KeyKind::Character, "ろ"_sjis, "key_ro_usr", 42},        {KeyKind::Character, "わ"_sjis, "key_wa_usr", 43},
    {KeyKind::Character, "を"_sjis, "key_wo_usr", 44},        {KeyKind::Character, "ん"_sjis, "key_nn_usr", 45},
    {KeyKind::Character, "ー"_sjis, "key_nobashibo_usr", 46}, {KeyKind::Space, " ", "key_space_usr", 47},
    {KeyKind::PageSwitch, "", "key_kirikae_usr", 48},         {KeyKind::Delete, "", "key_delete_usr", 49},
    {KeyKind::VoicedMark, "", "key_dakuten_usr", 50},         {KeyKind::SemiVoicedMark, "", "key_handakuten_usr", 51},
    {KeyKind::SmallForm, "", "key_henkan_small_usr", 52},
};

// Numbering goes on from the Japanese table, so the place in this table is the index less 53: "C"
// has index 55 and is entry 2. There are no mark keys, as the conversions apply to kana only. The
// texts need no conversion to code page 932, since ASCII letters and digits have the same bytes
// there.
constexpr KeyEntry kEnglishKeyTable[] = {
    {KeyKind::Character, "A", "key_a_usr", 53},  {KeyKind::Character, "B", "key_b_usr", 54},
    {KeyKind::Character, "C", "key_c_usr", 55},  {KeyKind::Character, "D", "key_d_usr", 56},
    {KeyKind::Character, "E", "key_e_usr", 57},  {KeyKind::Character, "F", "key_f_usr", 58},
    {KeyKind::Character, "G", "key_g_usr", 59},  {KeyKind::Character, "H", "key_h_usr", 60},
    {KeyKind::Character, "I", "key_i_usr", 61},  {KeyKind::Character, "J", "key_j_usr", 62},
    {KeyKind::Character, "K", "key_k_usr", 63},  {KeyKind::Character, "L", "key_l_usr", 64},
    {KeyKind::Character, "M", "key_m_usr", 65},  {KeyKind::Character, "N", "key_n_usr", 66},
    {KeyKind::Character, "O", "key_o_usr", 67},  {KeyKind::Character, "P", "key_p_usr", 68},
    {KeyKind::Character, "Q", "key_q_usr", 69},  {KeyKind::Character, "R", "key_r_usr", 70},
    {KeyKind::Character, "S", "key_s_usr", 71},  {KeyKind::Character, "T", "key_t_usr", 72},
    {KeyKind::Character, "U", "key_u_usr", 73},  {KeyKind::Character, "V", "key_v_usr", 74},
    {KeyKind::Character, "W", "key_w_usr", 75},  {KeyKind::Character, "X", "key_x_usr", 76},
    {KeyKind::Character, "Y", "key_y_usr", 77},  {KeyKind::Character, "Z", "key_z_usr", 78},
    {KeyKind::Character, "0", "key_0_usr", 79},  {KeyKind::Character, "1", "key_1_usr", 80},
    {KeyKind::Character, "2", "key_2_usr", 81},  {KeyKind::Character, "3", "key_3_usr", 82},
    {KeyKind::Character, "4", "key_4_usr", 83},  {KeyKind::Character, "5", "key_5_usr", 84},
    {KeyKind::Character, "6", "key_6_usr", 85},  {KeyKind::Character, "7", "key_7_usr", 86},
    {KeyKind::Character, "8", "key_8_usr", 87},  {KeyKind::Character, "9", "key_9_usr", 88},
    {KeyKind::Space, " ", "key_space_usr", 89},  {KeyKind::PageSwitch, "", "key_kirikae_usr", 90},
    {KeyKind::Delete, "", "key_delete_usr", 91},
};

}  // namespace

namespace scene {

// A number other than kEnglishPage gives the Japanese page, so an unknown page still yields a
// usable table. Both branches are made into spans because the arrays differ in length, 53 and 39
// entries; left bare they would decay to pointers and lose it. The arrays are static, so the span
// stays valid.
std::span<const KeyEntry> GetKeyTable(int page) {
    return page == kEnglishPage ? std::span<const KeyEntry>(kEnglishKeyTable)
                                : std::span<const KeyEntry>(kJapaneseKeyTable);
}

// Uses the same test as GetKeyTable, so the clip and the table agree for an unknown page number
// too. Keep the two in step when a page is added.
const char* GetKeyboardPageClip(int page) {
    return page == kEnglishPage ? "keyboard_en_usr" : "keyboard_ja_usr";
}

// Each key undoes itself when pressed again; the voiced and small keys also move between the forms. Code page 932
// has no hiragana for the voiced "u", so it is the katakana one.

const ConversionMap& GetVoicedMarkMap() {
    // Built on the first call and shared from then on, so the reference can be kept. Pressing
    // twice returns a plain kana to itself: "か", "が", "か". From another form it ends at the plain
    // kana instead: "っ" becomes "づ" and then "つ", and "ぱ" becomes "ば" and then "は". If a character
    // were listed twice, the map would silently keep just one of the entries.
    static const ConversionMap map = {
        {"う"_sjis, "ヴ"_sjis}, {"か"_sjis, "が"_sjis}, {"き"_sjis, "ぎ"_sjis}, {"く"_sjis, "ぐ"_sjis},
        {"け"_sjis, "げ"_sjis}, {"こ"_sjis, "ご"_sjis}, {"さ"_sjis, "ざ"_sjis}, {"し"_sjis, "じ"_sjis},
        {"す"_sjis, "ず"_sjis}, {"せ"_sjis, "ぜ"_sjis}, {"そ"_sjis, "ぞ"_sjis}, {"た"_sjis, "だ"_sjis},
        {"ち"_sjis, "ぢ"_sjis}, {"つ"_sjis, "づ"_sjis}, {"て"_sjis, "で"_sjis}, {"と"_sjis, "ど"_sjis},
        {"は"_sjis, "ば"_sjis}, {"ひ"_sjis, "び"_sjis}, {"ふ"_sjis, "ぶ"_sjis}, {"へ"_sjis, "べ"_sjis},
        {"ほ"_sjis, "ぼ"_sjis}, {"ぅ"_sjis, "ヴ"_sjis}, {"っ"_sjis, "づ"_sjis}, {"ぱ"_sjis, "ば"_sjis},
        {"ぴ"_sjis, "び"_sjis}, {"ぷ"_sjis, "ぶ"_sjis}, {"ぺ"_sjis, "べ"_sjis}, {"ぽ"_sjis, "ぼ"_sjis},
        {"ヴ"_sjis, "う"_sjis}, {"が"_sjis, "か"_sjis}, {"ぎ"_sjis, "き"_sjis}, {"ぐ"_sjis, "く"_sjis},
        {"げ"_sjis, "け"_sjis}, {"ご"_sjis, "こ"_sjis}, {"ざ"_sjis, "さ"_sjis}, {"じ"_sjis, "し"_sjis},
        {"ず"_sjis, "す"_sjis}, {"ぜ"_sjis, "せ"_sjis}, {"ぞ"_sjis, "そ"_sjis}, {"だ"_sjis, "た"_sjis},
        {"ぢ"_sjis, "ち"_sjis}, {"づ"_sjis, "つ"_sjis}, {"で"_sjis, "て"_sjis}, {"ど"_sjis, "と"_sjis},
        {"ば"_sjis, "は"_sjis}, {"び"_sjis, "ひ"_sjis}, {"ぶ"_sjis, "ふ"_sjis}, {"べ"_sjis, "へ"_sjis},
        {"ぼ"_sjis, "ほ"_sjis}};
    return map;
}

const ConversionMap& GetSemiVoicedMarkMap() {
    // Covers the "は" row alone, as no other kana take this mark. Plain and voiced forms both lead
    // to the same result, and a second press gives the plain one: "ば" becomes "ぱ" and then "は",
    // not "ば" again.
    static const ConversionMap map = {{"は"_sjis, "ぱ"_sjis}, {"ば"_sjis, "ぱ"_sjis}, {"ひ"_sjis, "ぴ"_sjis},
                                      {"び"_sjis, "ぴ"_sjis}, {"ふ"_sjis, "ぷ"_sjis}, {"ぶ"_sjis, "ぷ"_sjis},
                                      {"へ"_sjis, "ぺ"_sjis}, {"べ"_sjis, "ぺ"_sjis}, {"ほ"_sjis, "ぽ"_sjis},
                                      {"ぼ"_sjis, "ぽ"_sjis}, {"ぱ"_sjis, "は"_sjis}, {"ぴ"_sjis, "ひ"_sjis},
                                      {"ぷ"_sjis, "ふ"_sjis}, {"ぺ"_sjis, "へ"_sjis}, {"ぽ"_sjis, "ほ"_sjis}};
    return map;
}

const ConversionMap& GetSmallFormMap() {
    // Voiced characters that have a small plain form go straight to it, so "づ" becomes "っ" and "ヴ"
    // becomes "ぅ"; a second press then gives "つ" or "う". The voiced map holds the opposite links,
    // "っ" to "づ" and "ぅ" to "ヴ", so a change to one of these pairs belongs in both maps.
    static const ConversionMap map = {
        {"あ"_sjis, "ぁ"_sjis}, {"い"_sjis, "ぃ"_sjis}, {"う"_sjis, "ぅ"_sjis}, {"ヴ"_sjis, "ぅ"_sjis},
        {"え"_sjis, "ぇ"_sjis}, {"お"_sjis, "ぉ"_sjis}, {"つ"_sjis, "っ"_sjis}, {"づ"_sjis, "っ"_sjis},
        {"や"_sjis, "ゃ"_sjis}, {"ゆ"_sjis, "ゅ"_sjis}, {"よ"_sjis, "ょ"_sjis}, {"ぁ"_sjis, "あ"_sjis},
        {"ぃ"_sjis, "い"_sjis}, {"ぅ"_sjis, "う"_sjis}, {"ぇ"_sjis, "え"_sjis}, {"ぉ"_sjis, "お"_sjis},
        {"っ"_sjis, "つ"_sjis}, {"ゃ"_sjis, "や"_sjis}, {"ゅ"_sjis, "ゆ"_sjis}, {"ょ"_sjis, "よ"_sjis}};
    return map;
}

}  // namespace scene

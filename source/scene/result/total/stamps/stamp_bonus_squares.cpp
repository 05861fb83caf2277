/*
 * Fills the layers of a stamp sheet with what its squares give: a small sheet gets a stamp and a
 * bonus per square, a large one gets numbered squares and a preview of the next bonus.
 * SetSmallSquare and SetGridSquare also keep the square in m_squares, from which the stamping
 * later takes its amounts. The preview comes from offering squares to SetNextBonusPreview in
 * rising order, first during the setup and again after ClearNextBonus. CollectAppealCardPaths
 * predicts from the sheet's data which cards those calls will ask for, so a change to the rules on
 * one side needs the same change on the other.
 */
#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "assets/pictures/appeal_card_textures.h"
#include "assets/pictures/loose_pictures.h"
#include "gamedata/battle/battle_member_game_data.h"
#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/crew/crew_queries.h"
#include "gamedata/crew/crew_table.h"
#include "gamedata/registry.h"
#include "gamedata/stamps/stamp_sheet.h"
#include "qz2d/layers/digit_clips.h"
#include "qz2d/layers/layer_utility.h"
#include "scene/result/total/stamps/stamp_bonus_component.h"
#include "scene/result/total/stamps/stamp_sheet_layout.h"
#include "scene/result/total/stamps/stamp_sheet_pictures.h"

// How the squares of a stamp sheet show their bonuses.

namespace {

using Square = CTotalResultStampBonusComponent::StampSquare;

// The largest number that the six digit clips of an amount can hold. FadeLeadingZeros also derives
// its first place value from it.
constexpr int kMostAmount = 999999;
constexpr int kMostBoosters = 9;
constexpr int kMostOrdinal = 99;
constexpr int kFadedZeroPercent = 30;
// Shown in place of a card that the catalog doesn't have.
constexpr int kUnknownCard = 5001;
constexpr QZ2D::ColorF kNextBonusTint{1.0f, 0.84705883f, 0.7176471f, 1.0f};
// The length is given because the text starts with a zero character, the kind of a square without
// a letter. Built from the pointer alone, the view would end there and be empty.
constexpr std::string_view kAcceptedKinds{"\0abceklp", 8};

constexpr std::array<const char*, 10> kBonusDigits = {
    "num_stamp_bonus_0", "num_stamp_bonus_1", "num_stamp_bonus_2", "num_stamp_bonus_3", "num_stamp_bonus_4",
    "num_stamp_bonus_5", "num_stamp_bonus_6", "num_stamp_bonus_7", "num_stamp_bonus_8", "num_stamp_bonus_9"};
constexpr std::array<const char*, 10> kOrdinalDigits = {
    "num_stamp_inside_0", "num_stamp_inside_1", "num_stamp_inside_2", "num_stamp_inside_3", "num_stamp_inside_4",
    "num_stamp_inside_5", "num_stamp_inside_6", "num_stamp_inside_7", "num_stamp_inside_8", "num_stamp_inside_9"};
// The highest place comes first, and FadeLeadingZeros relies on that order.
constexpr const char* kFirstAmount[] = {"bonus1_100000_usr", "bonus1_010000_usr", "bonus1_001000_usr",
                                        "bonus1_000100_usr", "bonus1_000010_usr", "bonus1_000001_usr"};
constexpr const char* kSecondAmount[] = {"bonus2_100000_usr", "bonus2_010000_usr", "bonus2_001000_usr",
                                         "bonus2_000100_usr", "bonus2_000010_usr", "bonus2_000001_usr"};
constexpr const char* kOrdinal[] = {"num_10_usr", "num_01_usr"};

// A kind that was given wins. Otherwise blocks go before packets, so 500 blocks and 200 packets
// give 'b', and a square that pays nothing stays at 0.
char DeriveKind(const Square& square) {
    if (square.kind != 0)
        return square.kind;
    return square.blocks != 0 ? 'b' : square.packets != 0 ? 'p' : 0;
}

// The form in which m_squares keeps a square: nothing counts as revealed without an item, where id
// 0 is an item and -1 is none, and the kind is derived from the amounts if it was missing.
Square Stored(const Square& given) {
    Square square = given;
    square.revealed = given.revealed && given.itemId >= 0;
    square.kind = DeriveKind(given);
    return square;
}

void PlayLabel(QZ2D::CMovieClip& clip, std::string_view label) {
    clip.SetFrameLabel(label, false, true);
}

void SetChildTexture(QZ2D::CMovieClip& parent, std::string_view child, std::string_view texture) {
    if (QZ2D::CMovieClip* clip = parent.GetChild(child))
        clip->SetTextureByName(texture);
}

void SetChildVisible(QZ2D::CMovieClip& parent, std::string_view child, bool visible) {
    if (QZ2D::CMovieClip* clip = parent.GetChild(child))
        clip->SetVisible(visible);
}

void SetChildBitmap(QZ2D::CMovieClip& parent, std::string_view child, const VEM_BITMAP_INFO& info) {
    if (QZ2D::CMovieClip* clip = parent.GetChild(child)) {
        clip->SetBitmapInfo(info);
        clip->SetVisible(true);
    }
}

// Checks the range before the table is asked, so an id of -1 or one past the last crew gives null.
const CrewData* FindCrew(std::int32_t crewId) {
    return crewId >= 0 && crewId < gamedata::kCrewIdCount ? GetCrewData(crewId, 0) : nullptr;
}

// A crew without a battle member entry doesn't count as a sub crew.
bool IsSubCrew(std::int32_t crewId) {
    const BattleMember* member = gamedata::GameData<CBattleMemberGameData>().FindCrewMember(crewId);
    return member && member->type == gamedata::BattleMemberType::SubCrew;
}

/// Six digits of which the leading zeros are drawn faded.
void FadeLeadingZeros(QZ2D::CMovieClip& parent, int value, std::span<const char* const> clips) {
    int place = kMostAmount + 1;
    for (const char* name : clips) {
        place /= 10;
        // With 1234 the places 100000 and 10000 are faded, and 1000 is the first that isn't above
        // the value. The test for the last place keeps the single 0 of a zero amount at full
        // strength.
        if (QZ2D::CMovieClip* digit = parent.GetChild(name); digit && value < place && place > 1)
            digit->SetColor(kFadedZeroPercent / 100.0f, 1, 1, 1);
    }
}

/// A single digit of 0 to 9 on a clip.
void SetDigit(QZ2D::CMovieClip& parent, std::string_view child, int value) {
    // The clip name is passed on as a plain pointer, so the view has to cover a whole
    // zero-terminated string, as the literals of the callers do.
    const char* names[] = {child.data()};
    GraphicUtility::SetDigitClips(std::clamp(value, 0, kMostBoosters), &parent, names, kBonusDigits, true);
}

/// The card that a square of that card shows: an unknown one shows the card of the unknown.
int ShownCardId(std::uint16_t key) {
    return gamedata::GameData<CAppealCardInfoGameData>().FindCard(key) ? key : kUnknownCard;
}

}  // namespace

// Loads a card's texture on first use and then answers from m_appealCards. The key is the low 16
// bits of the id, and an unknown card is kept under its own key with the picture of the unknown
// one. References into the map stay valid while further cards are added.
const TextureAndBitmapInfo& CTotalResultStampBonusComponent::GetAppealCardBitmap(int cardId) {
    const auto key = static_cast<std::uint16_t>(cardId);
    auto found = m_appealCards.find(key);
    if (found == m_appealCards.end())
        found = m_appealCards.emplace(key, GetAppealCardTexture(ShownCardId(key))).first;
    return found->second;
}

void CTotalResultStampBonusComponent::CollectAppealCardPaths(const StampSheet& sheet, std::vector<std::string>& paths) {
    const auto collect = [&paths](const StampSheetCell& cell) {
        // Goes through the same narrowing and the same fallback as GetAppealCardBitmap, so that
        // the path belongs to the texture loaded later. Each path is listed once, also against
        // those that the caller already had in the list.
        std::string path = GetAppealCardPath(ShownCardId(static_cast<std::uint16_t>(cell.value)));
        if (!path.empty() && std::ranges::find(paths, path) == paths.end())
            paths.push_back(std::move(path));
    };
    const int size = scene::StoreStampSheetSize(sheet.cellCount);
    if (size == 0)
        return;
    // SetSmallSquare loads the texture of a card square even if the card isn't revealed, so
    // neither the display flag nor the value is looked at here.
    if (size < scene::kFirstLargeSheetSize) {
        for (const StampSheetCell& cell : sheet.cells) {
            if (cell.kindLetter == 'a')
                collect(cell);
        }
        return;
    }
    // A large sheet shows a card only as its next bonus, found from the square that the stamp takes as the sheet is
    // set up and after each stamp but its last. The setup passes by the squares without a kind of their own, a stamp
    // only those that pay nothing either.
    if (sheet.state < 1)
        return;
    // One search for each stamp of this credit. With 100 squares, the next cell at 10 and 3
    // stamps, the searches start from 10, 11 and 12.
    const int first = sheet.NextCell();
    const int last = std::min(size, first + sheet.state) - 1;
    for (int position = first; position <= last; ++position) {
        for (int index = position; index < size; ++index) {
            const StampSheetCell& cell = sheet.GetCell(index);
            const bool pays = cell.blockAmount != 0 || cell.packetAmount != 0;
            // The setup offers squares with the kind they were given, while later searches read
            // m_squares, where DeriveKind has filled it in. Say square 11 pays 500 blocks and has
            // no letter: the search from 10 passes it by, and the search from 11 stops at it.
            if (cell.kindLetter == 0 && (position == first || !pays))
                continue;
            // A hidden card is previewed with a stock texture and needs no file.
            if (cell.kindLetter == 'a' && cell.display && cell.value >= 0)
                collect(cell);
            // The first bonus ends the search whatever its kind, because only one is previewed at
            // a time.
            break;
        }
    }
}

// Writes the amounts of a small sheet's square. With only one currency the number goes into the
// first row, and with both the packets take the first row and the blocks the second.
void CTotalResultStampBonusComponent::ShowAmounts(QZ2D::CMovieClip& bonus, const StampSquare& square) {
    const int packets = std::min(square.packets, kMostAmount);
    const int blocks = std::min(square.blocks, kMostAmount);
    if (square.packets < 1 || square.blocks < 1) {
        // One of the two is zero here, so the sum is simply the other: 0 packets and 500 blocks
        // show 500.
        GraphicUtility::SetDigitClips(std::min(square.packets + square.blocks, kMostAmount), &bonus, kFirstAmount,
                                      kBonusDigits, false);
    } else {
        GraphicUtility::SetDigitClips(packets, &bonus, kFirstAmount, kBonusDigits, true);
        GraphicUtility::SetDigitClips(blocks, &bonus, kSecondAmount, kBonusDigits, true);
        FadeLeadingZeros(bonus, packets, kFirstAmount);
        FadeLeadingZeros(bonus, blocks, kSecondAmount);
    }
    // Goes with the first row, which holds the packets whenever there are any.
    SetChildTexture(bonus, "bonus_pcblc_usr", square.packets != 0 ? "pc" : "blc");
}

// Stores a square of a small sheet and dresses its two rows, the stamp and the bonus above it. A
// kind outside the accepted ones leaves the sheet untouched. The last square of a short sheet also
// rearranges the rows, so it must be set once per set of layers: a second call would swap the
// goal's layers away again.
void CTotalResultStampBonusComponent::SetSmallSquare(int index, const StampSquare& given) {
    if (kAcceptedKinds.find(given.kind) == std::string_view::npos)
        return;
    // Done for hidden cards as well, which puts the texture into the cache before it is needed.
    if (given.kind == 'a')
        GetAppealCardBitmap(given.itemId);
    const StampSquare square = Stored(given);
    m_squares[static_cast<std::size_t>(index)] = square;
    const int last = m_size - 1;
    if (index == last && index < kSmallSquares - 1) {
        // The last square takes the goal's rows, and the squares that the sheet lacks go.
        m_layers.SwapLayers(GetSquareLayerIndex(index), kGoalRows);
        m_layers.SwapLayers(GetSquareLayerIndex(index) + 1, kGoalRows + 1);
        // With a size of 3 this releases the rows of squares 3 and 4. The swap has to come first,
        // since it moves the goal's layers out of the rows that are about to go.
        for (int unused = m_size; unused < kSmallSquares; ++unused) {
            m_layers.ReleaseLayer(GetSquareLayerIndex(unused));
            m_layers.ReleaseLayer(GetSquareLayerIndex(unused) + 1);
        }
    }
    const int row = GetSquareLayerIndex(index);
    if (QZ2D::CLayerBase* stamp = m_layers.GetLayer(row)) {
        // Squares before the current position were stamped earlier and show the finished stamp.
        // The others wait at "off" until StateFuncStamp plays their "on".
        stamp->SetFrameLabel(index < m_position ? "loop" : "off", false, true);
        stamp->SetPlayRate(1.0f);
        stamp->SetVisible(false);
    }
    QZ2D::CLayerBase* layer = m_layers.GetLayer(row + 1);
    if (!layer)
        return;
    QZ2D::CMovieClip& bonus = layer->RootClip();
    if (square.itemId < 0) {
        // A square that gives nothing keeps its stamp but loses its bonus layer.
        if (square.packets == 0 && square.blocks == 0) {
            m_layers.ReleaseLayer(row + 1);
            return;
        }
        // "b04" has room for two amounts, "b01" for one.
        PlayLabel(bonus, square.packets != 0 && square.blocks != 0 ? "b04" : "b01");
    } else if (square.kind == 'a') {
        PlayLabel(bonus, square.packets != 0 || square.blocks != 0 ? "b02" : "b03");
        // A hidden card leaves the picture that the clip has of its own.
        if (square.revealed)
            SetChildBitmap(bonus, "appealcard_usr", GetAppealCardBitmap(square.itemId).bitmapInfo);
    } else if (square.kind == 'e') {
        PlayLabel(bonus, "b10");
        // The clip receives only the bitmap info, so the texture is kept in a member that outlives
        // this call. Several squares can show a jacket at once, hence a list.
        const qz2d::VemTexturePtr& jacket =
            m_previewPictures.emplace_back(scene::LoadRewardJacket(static_cast<std::uint32_t>(square.itemId)));
        if (jacket)
            SetChildBitmap(bonus, "jacket_usr", jacket->GetBitmapInfo());
    } else if (square.kind == 'c') {
        const CrewData* crew = FindCrew(square.itemId);
        // Only sub crews have a display here. For another crew the bonus layer goes, while
        // m_squares still holds the square and its amounts.
        if (!crew || !IsSubCrew(square.itemId)) {
            m_layers.ReleaseLayer(row + 1);
            return;
        }
        PlayLabel(bonus, "b06");
        SetChildTexture(bonus, "subcrew_usr", crew->iconImage);
    }
    ShowAmounts(bonus, square);
}

// Stores a square of a large sheet and, if it lies within the window, builds its numbered layer.
// Squares have to arrive in rising order, because the first one accepted as the next bonus keeps
// that place.
void CTotalResultStampBonusComponent::SetGridSquare(int index, const StampSquare& given) {
    // Comes before the row is checked, as the next bonus may lie outside the window. It takes the
    // square as given, so one that only pays an amount and has no letter isn't previewed during
    // the setup.
    SetNextBonusPreview(index, given);
    m_squares[static_cast<std::size_t>(index)] = Stored(given);
    const int row = GetSquareLayerIndex(index);
    if (row < 0)
        return;
    const bool last = index == m_size - 1;
    QZ2D::CLayerBase* layer =
        m_layers.ReplaceLayer(row, last ? "stamp_every_goal" : "stamp_every_inside", kStampOffset, true);
    // The goal has a layer of its own and carries no number.
    if (!layer || last)
        return;
    if (index < m_position) {
        layer->SetFrameLabel("loop", false, true);
        return;
    }
    // Uses the given kind, not the derived one, so a square with amounts alone stays white.
    const QZ2D::ColorF color = given.kind != 0 ? kNextBonusTint : vem::kWhite;
    if (given.kind != 0)
        layer->SetClipTexture("base_usr", "tex_next_bonus");
    // Two digit clips hold the number: index 0 shows 1, and from index 98 on it stays at 99.
    GraphicUtility::SetDigitClips(std::min(index + 1, kMostOrdinal), &layer->RootClip(), kOrdinal, kOrdinalDigits,
                                  true);
    for (const char* name : kOrdinal) {
        // Passes the digit's present alpha back in, so that only the colour changes.
        if (QZ2D::CMovieClip* digit = layer->GetMovieClip(name))
            digit->SetColor(digit->GetScreenAlpha(), color.r, color.g, color.b);
    }
}

// A kind of 0 is what lets SetNextBonusPreview accept a square again. The preview's layer keeps
// its last look until then.
void CTotalResultStampBonusComponent::ClearNextBonus() {
    m_nextBonus = {};
}

// Takes the square only if it is not yet behind the position, has a kind, and no bonus is held.
// From position 10, with bonuses on 12 and 15, square 12 is taken and 15 refused.
bool CTotalResultStampBonusComponent::SetNextBonusPreview(int index, const StampSquare& square) {
    if (index < m_position || m_nextBonus.kind != 0 || square.kind == 0)
        return false;
    m_nextBonus = square;
    m_nextBonus.revealed = square.revealed && square.itemId >= 0;
    const QZ2D::CLayerBase* next = m_layers.GetLayer(kNextBonusRow);
    // Without the layer the bonus is still recorded for GetNextBonus, and the true result still
    // ends the caller's search.
    QZ2D::CMovieClip* bonus = next ? next->GetMovieClip("bonus_usr") : nullptr;
    if (!bonus)
        return true;
    // Shows a single amount, packets before blocks. A card that comes with both shows its packets
    // only.
    const auto showAmount = [&] {
        GraphicUtility::SetDigitClips(std::min(square.packets != 0 ? square.packets : square.blocks, kMostAmount),
                                      bonus, kFirstAmount, kBonusDigits, true);
        SetChildTexture(*bonus, "bonus_pcblc_usr", square.packets != 0 ? "pc" : "blc");
    };
    switch (square.kind) {
        case 'a':
            PlayLabel(*bonus, square.packets != 0 || square.blocks != 0 ? "b02" : "b03");
            if (square.packets != 0 || square.blocks != 0)
                showAmount();
            if (m_nextBonus.revealed)
                SetChildBitmap(*bonus, "appealcard_usr", GetAppealCardBitmap(square.itemId).bitmapInfo);
            else
                SetChildTexture(*bonus, "appealcard_usr", "ap_hatena");
            break;
        case 'b':
        case 'p':
            PlayLabel(*bonus, square.packets != 0 && square.blocks != 0 ? "b04" : "b01");
            showAmount();
            if (square.packets != 0 && square.blocks != 0)
                GraphicUtility::SetDigitClips(std::min(square.blocks, kMostAmount), bonus, kSecondAmount, kBonusDigits,
                                              true);
            break;
        case 'c':
            // The crew's kind in the crew table decides the layout. Any other kind, or an id that
            // isn't found, leaves the layer as it was.
            if (const CrewData* crew = FindCrew(square.itemId); crew && crew->kind == gamedata::CrewKind::Navigator) {
                PlayLabel(*bonus, "b09");
                // Set in both directions, because the same clips serve one preview after another
                // and would otherwise keep the state of the last.
                SetChildVisible(*bonus, "icon_usr", m_nextBonus.revealed);
                SetChildVisible(*bonus, "crew_usr", m_nextBonus.revealed);
                if (m_nextBonus.revealed) {
                    SetChildTexture(*bonus, "icon_usr", crew->iconImage);
                    // Only one preview is up at a time, so a single member is enough to hold its
                    // picture.
                    m_previewPicture = LoadCrewIconTexture(square.itemId, 0);
                    if (m_previewPicture)
                        SetChildBitmap(*bonus, "crew_usr", m_previewPicture->GetBitmapInfo());
                }
            } else if (crew && crew->kind == gamedata::CrewKind::IconOnly) {
                PlayLabel(*bonus, "b06");
                SetChildVisible(*bonus, "subcrew_usr", m_nextBonus.revealed);
                if (m_nextBonus.revealed)
                    SetChildTexture(*bonus, "subcrew_usr", crew->iconImage);
            }
            break;
        case 'e':
            PlayLabel(*bonus, "b10");
            if (m_nextBonus.revealed) {
                m_previewPicture = scene::LoadRewardJacket(static_cast<std::uint32_t>(square.itemId));
                if (m_previewPicture)
                    SetChildBitmap(*bonus, "jacket_usr", m_previewPicture->GetBitmapInfo());
            }
            break;
        case 'k':
        case 'l':
            // Two kinds of booster get a digit each, cut at 9.
            if (square.packetBoosters > 0 && square.blockBoosters > 0) {
                PlayLabel(*bonus, "b08");
                SetDigit(*bonus, "pc1_001_usr", std::min(square.packetBoosters, kMostBoosters));
                SetDigit(*bonus, "blc1_001_usr", std::min(square.blockBoosters, kMostBoosters));
            } else {
                PlayLabel(*bonus, "b07");
                // At most one of the counts is above zero here: 0 packet boosters and 3 block
                // boosters show 3 with the block icon.
                SetDigit(*bonus, "bonus1_001_usr", square.packetBoosters + square.blockBoosters);
                SetChildTexture(*bonus, "booster_usr",
                                square.packetBoosters >= 1 ? "icon_pc_bst_i_orb" : "icon_blc_bst_i_orb");
            }
            break;
        default: break;
    }
    return true;
}

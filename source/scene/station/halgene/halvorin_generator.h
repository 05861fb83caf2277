#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/graphics/texture_file.h"
#include "platform/state_machine.h"
#include "qz2d/binders/ul_texture.h"
#include "qz2d/text/kazari_font.h"
#include "qz2d/textures/vem_texture.h"
#include "scene/station/halgene/halgene_item_table.h"
#include "scene/station/halgene/halgene_save_queue.h"
#include "ui/component/menu_component.h"
#include "ui/pay/pay_kinds.h"

class CMessageWindow;
class CYesNoWindow;
class CoinConsume;

/// The item generator of the newer cabinet, in the my-room scene: the player turns through the generators and draws
/// an item not yet owned, paid with a ticket, credit or e-money; each draw goes to the service through a queue. Its
/// host opens it and waits until it is idle again.
class CHalvorinGeneratorComponent final : public CLayeredComponent {
public:
    CHalvorinGeneratorComponent();
    ~CHalvorinGeneratorComponent() override;

    /// With the shared payment flow; false without one.
    bool Init(CoinConsume* payFlow);
    void Release() override;
    void Update() override;
    void Draw() override;

    void Open() { m_runner.ChangeState(&CHalvorinGeneratorComponent::StateFuncOpen); }
    bool IsIdle() const { return m_runner.Is(&CHalvorinGeneratorComponent::StateFuncIdle); }
    /// A ticket draw that the service could not save closes the generator for the rest of the play.
    bool IsUnavailable() const { return m_unavailable; }
    const CHalvorinGeneratorItemTable& GetItemTable() const { return m_itemTable; }
    bool IsSaveQueueIdle() const { return m_saveQueue.IsIdle(); }

    /// Moves one generator for any turn, round the list.
    void StepSelection(int delta);
    int GetSelectedId() const { return m_selectedValid ? m_selectedId : 0; }

private:
    enum class DrawStep { Animation = 0, Item = 1, Leave = 2 };
    enum class TicketStep { Save = 0, Message = 1 };
    enum Layer { Selection, Animation, ItemGet, Background };

    void StateFuncIdle() {}
    void StateFuncOpen();
    void StateFuncSelect();
    void StateFuncUnavailable();
    void StateFuncClose();
    void StateFuncConfirm();
    void StateFuncVorlixAuth();
    void StateFuncPay();
    void StateFuncUseTicket();
    void StateFuncDraw();

    void SelectStartingGenerator();
    static int BannerIdOf(int generatorId);
    /// Reads the banners that the next frames may show on the background worker, so that the frame which shows one
    /// does not decode it.
    void ReadBannersAhead();
    void RefreshDisplay();
    void UpdateDisplay();
    void RefreshNoCreditMark();
    void ShowTickets();
    bool CanAfford() const;
    bool IsLocked() const;
    void AddSaveRequest();
    void ShowDrawnItem();
    void UncoverItemPlace();
    void PlayItemVoice();
    void LeaveSelection();

    StateFuncRunner<CHalvorinGeneratorComponent> m_runner;
    CoinConsume* m_payFlow = nullptr;
    bool m_payWithVorlix = false;
    PayKind m_payKind = PayKinds::kGeneratorCredit;
    ui::PayKindPrice m_price{.price = 0};
    std::array<CULKazariFontMcOff, 5> m_texts;
    /// What the drawn item is, over its picture.
    CULKazariFontMcOff m_itemName;
    std::unique_ptr<CYesNoWindow> m_yesNo;
    std::shared_ptr<CMessageWindow> m_message;
    CHalvorinGeneratorItemTable m_itemTable;
    int m_selectedIndex = 0;
    int m_selectedId = 0;
    bool m_selectedValid = false;
    HalGeneItem m_drawnItem;
    bool m_drawFromTicket = false;
    bool m_voicePlayed = false;
    qz2d::VemTexturePtr m_itemTexture;
    CULTexture m_itemPicture;
    CULTexture m_maskedPicture;
    /// The item's place holds the stand-in of a masked item.
    bool m_itemPlaceCovered = false;
    CULTexture m_banner;
    std::map<int, qz2d::VemTexturePtr> m_banners;
    /// By banner id, until the banner is read.
    std::map<int, platform::TextureReadAhead> m_bannersAhead;
    platform::TextureReadAhead m_itemAhead;
    int m_ticketCount = 0;
    bool m_unavailable = false;
    station::HalGeneSaveQueue m_saveQueue;
};

namespace station {

/// Loads an item's picture by its id, falling back to the common one.
using HalGeneItemLoader = qz2d::VemTexturePtr (*)(int id);
/// The loader of an item's picture by its type; null for a type that only has the common picture.
HalGeneItemLoader GetHalGeneItemLoader(const HalGeneItem& item);
/// The file that the item's loader reads first, to read it ahead; empty for a type that only has the common picture.
std::string GetHalGeneItemPicturePath(const HalGeneItem& item);
/// A generator's banner, 0 for the dummy; a generator without a picture of its own shows the dummy too.
qz2d::VemTexturePtr LoadHalGeneBanner(int bannerId);
/// The file that a generator's banner is read from first, to read it ahead.
std::string GetHalGeneBannerPath(int bannerId);
/// Whether the item shows a music's art that this region masks: then its picture stays behind the dummy.
bool UsesMaskedItemDisplay(const HalGeneItem& item);
/// The navigator's line for a drawn item: a crew gets 2 or 3, anything else 4, 5 or 6, leaving out the second
/// crew line's partner and the last item line when the navigator has nothing to say for them.
int PickHalGeneItemVoice(bool crew, bool (*isSilent)(int voice));
/// Whether the navigator's set of the generator's lines lacks the line, or holds nothing but silence for it.
bool IsHalGeneVoiceSilent(int voice);

}  // namespace station

#include "client/Scene/PVP/PVPItem.h"

#include <string>

#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "client/Scene/PVP/LadderUi.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/PVP/PvpHeroIcon.h"
#include "client/Scene/Util/ComponentUtil.h"

namespace zelframe {

namespace {
const char* const kRankGlyphs = "0123456789";

// A free-standing copy of a sprite of the row's template layer.
CSprite* chipCopy(StudioWindow* w, int chip) {
  CSprite* from = dynamic_cast<CSprite*>(w->getBaseInChipSet(PVPItem::kChipLayer, chip));
  if (!from) return nullptr;
  auto* copy = new CSprite(w->getProject());
  copy->CopyFrom(from);
  copy->setVisible(true);
  return copy;
}
}  // namespace

PVPItem::PVPItem(const _TPVPPara* record) {
  if (record) {
    m_record.reset(new _TPVPPara(*record));
    m_uin = record->iUin;
  }
  if (CProject* p = m_kit.loadPackage(ladderui::kPvpPackage)) setProject(p);
  m_kit.loadPackage(ladderui::kCharacterPackage);
  loadMapScene(kRowScene);
}

PVPItem::~PVPItem() {
  removeAndDelete(this, m_newMark);
  clearParts();
  removeAll();
}

void PVPItem::own(Component* c) {
  if (!c) return;
  append(c);
  m_parts.push_back(c);
}

void PVPItem::clearParts() {
  for (Component* c : m_parts) {
    remove(c);
    delete c;
  }
  m_parts.clear();
  m_focus = m_background = m_badge = nullptr;
  m_icon = nullptr;
  m_name = m_rankText = nullptr;
  m_rankDigits = nullptr;
}

void PVPItem::setRecord(const _TPVPPara* record) {
  clearParts();
  clearFeedNewFlag();
  m_record.reset(record ? new _TPVPPara(*record) : nullptr);
  m_uin = record ? record->iUin : 0;
  init();
}

void PVPItem::init() {
  CProject* project = getProject();
  const orect bg = screenkit::layoutRect(this, kBackgroundItem);
  const int topName = ladderui::colour(project, kTopNameColour);
  const int name = ladderui::colour(project, kNameColour);
  const int rankColour = ladderui::colour(project, kRankColour);
  if (!m_record) return;
  const _TPVPPara& r = *m_record;
  const bool ownUin = r.iUin == ladderui::loggedInUin();

  if (r.pvpState == E_PVP_RANK_MATCH_TYPE_SELF) {
    m_background = ladderui::copySpriteAction(project, kOwnRowSprite, 0);
  } else if (CSprite* s = chipCopy(this, kBackgroundChip)) {
    s->SetSubIndex(ownUin ? kFrameOwn : r.iRank <= kTopTen ? kFrameTopTen : kFrameOther);
    s->setClickAni(false);
    m_background = s;
  }
  if (m_background) {
    m_background->setPosition(bg.iax, bg.iay);
    m_background->setFocusable(false);
    own(m_background);
  }
  if ((m_badge = chipCopy(this, kBadgeChip))) {
    const orect b = screenkit::layoutRect(this, kBadgeItem);
    m_badge->setPosition(b.iax, b.iay);
    m_badge->setFocusable(false);
    own(m_badge);
  }
  const orect iconRect = screenkit::layoutRect(this, kIconItem);
  m_icon = new PvpHeroIcon("", r.iIcon, r.iQuality, r.iLevel, r.iLordRank);
  m_icon->setIconStateRc(screenkit::layoutRect(this, kIconStateItem));
  m_icon->init(orect(0, 0, iconRect.getw(), iconRect.geth()), r.pvpState);
  m_icon->setPosition(iconRect.iax, iconRect.iay);
  m_icon->setFocusable(false);
  own(m_icon);

  const int nameColour = ownUin ? name : r.iRank <= kTopTen ? topName : name;
  m_name = ladderui::lineText(r.sName, screenkit::layoutRect(this, kNameItem), nameColour);
  own(m_name);

  // Over the row's own parts: the package's focus image is a translucent cover.
  if ((m_focus = chipCopy(this, kFocusChip))) {
    m_focus->setPosition(0, 0);
    m_focus->setVisible(false);
    m_focus->setFocusable(false);
    own(m_focus);
  }
  const orect rank = screenkit::layoutRect(this, kRankItem);
  if (r.iRank > kTopTen) {
    m_rankText = ladderui::lineText(std::to_string(r.iRank), rank, rankColour);
    own(m_rankText);
  } else if (CSprite* digits = packageSprite(project, kRankDigitsSprite)) {
    m_rankDigits = new ImageText(kRankGlyphs, digits);
    m_rankDigits->setAlign(ImageText::ALIGN_LEFT);
    m_rankDigits->setCharSpace(kRankDigitSpacing);
    m_rankDigits->setFocusable(false);
    m_rankDigits->setString(std::to_string(r.iRank).c_str());
    m_rankDigits->setPosition(rank.iax, rank.iay);
    own(m_rankDigits);
  }
}

void PVPItem::showFoucsBackImage(bool show) {
  if (m_focus) m_focus->setVisible(show);
}

void PVPItem::initNewFlag() {
  if (!m_newMark) {
    m_newMark = ladderui::copySpriteAction(getProject(), kNewMarkSprite, 0);
    if (!m_newMark) return;
    const orect r = screenkit::layoutRect(this, kNewMarkItem);
    m_newMark->setPosition(r.iax, r.iay);
    m_newMark->setFocusable(false);
    append(m_newMark);
  }
  m_newMark->setHideWhenFinish(false);
  m_newMark->resetAction();
  m_newMark->setVisible(true);
}

void PVPItem::clearFeedNewFlag() { removeAndDelete(this, m_newMark); }

bool PVPItem::touchEventDown(int x, int y) {
  if (!StudioWindow::touchEventDown(x, y) && m_record && m_record->pvpState != E_PVP_RANK_MATCH_TYPE_SELF)
    showFoucsBackImage(true);
  return true;
}

bool PVPItem::touchEventMoved(int x, int y) {
  if (!StudioWindow::touchEventMoved(x, y) && m_record && m_record->pvpState != E_PVP_RANK_MATCH_TYPE_SELF)
    showFoucsBackImage(true);
  return true;
}

bool PVPItem::touchEventUp(int x, int y) { return StudioWindow::touchEventUp(x, y); }

}  // namespace zelframe

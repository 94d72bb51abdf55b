#include "client/Scene/LordScene/GiftSelecotrScene.h"

#include <algorithm>

#include "ZEL_Framework/framework/item/widget/List.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/LordScene/LordHaremModel.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/StringItemUtils.h"

namespace zelframe {

namespace {

namespace gs = GameSvrClientProto;

const char* const kGiftNothingDefault = "请选择要赠送的礼物";
const int kGiftLayout = 0;
const int kGiftFontUser = 0, kGiftColourUser = 1;
const int kGiftDefaultFont = 20;
const int kGiftDefaultColour = static_cast<int>(0xffffffffu);
const int kGiftChoiceType = 0;

}  // namespace

// ---- one row ---------------------------------------------------------------

GiftSelectorItem::GiftSelectorItem() {
  m_kit.loadPackage(kShopPackage);
  if (CProject* p = m_kit.loadPackage(kPackage)) {
    setProject(p);
    loadMapScene(kScene);
  }
  m_name = rowText(kNameItem);
  m_desc = rowText(kDescItem);
  m_iconRect = screenkit::layoutRect(this, kIconItem);
  const orect at = screenkit::layoutRect(this, kMarkItem);
  for (CSprite** s : {&m_mark, &m_box}) {
    *s = copyPackageSprite(getProject(), s == &m_mark ? kMarkSprite : kBoxSprite);
    if (!*s) continue;
    (*s)->setPosition(at.iax, at.iay);
    (*s)->registerItemActionCallback(this,
                                     static_cast<SEL_ComponentAction>(&GiftSelectorItem::onSelectorClick));
    append(*s);
    addToRecycleList(*s);
  }
  setSelected(false);
}

GiftSelectorItem::~GiftSelectorItem() {
  removeAll();
  delete m_icon;
}

StringItem* GiftSelectorItem::rowText(int item) {
  CABase* at = getBaseInLayout(kGiftLayout, item);
  if (!at) return nullptr;
  int font = at->getUserDefinedIntLength() > kGiftFontUser ? at->getUserDefinedInt(kGiftFontUser) : 0;
  if (font <= 0) font = kGiftDefaultFont;
  const int colour = at->getUserDefinedIntLength() > kGiftColourUser ? at->getUserDefinedInt(kGiftColourUser)
                                                                     : kGiftDefaultColour;
  const orect r(opoint(at->getX(), at->getY()), osize(at->getWidth(), at->getHeight()));
  StringItem* s = StringItemUtils::createStringItem(std::string(), r, font, colour, -1, Graphics_LEFT, false);
  s->setFocusable(false);
  append(s);
  addToRecycleList(s);
  return s;
}

GiftSelectorItem* GiftSelectorItem::createWithGiftInfo(const gs::TUserItemInfo& item) {
  auto* row = new GiftSelectorItem();
  row->setGiftInfo(item);
  return row;
}

void GiftSelectorItem::setGiftInfo(const gs::TUserItemInfo& item) {
  m_itemId = item.iItemID;
  m_count = item.iCount;
  if (m_icon) {
    remove(m_icon);
    delete m_icon;
    m_icon = nullptr;
  }
  DBSearcher* db = DBSearcher::sharedInstance();
  const GameDBConfigProto::TItem* row = db ? db->searcheItem(m_itemId) : nullptr;
  if (!row) return;
  if (m_name) m_name->setString(row->sName.c_str());
  if (m_desc) m_desc->setString(row->sDesc.c_str());
  m_icon = new ItemIcon("", m_itemId, row->iQuality, -1, -1);
  m_icon->init(&m_iconRect);
  m_icon->setPosition(m_iconRect.iax, m_iconRect.iay);
  m_icon->setSize(m_iconRect.getw(), m_iconRect.geth());
  m_icon->setFocusable(false);
  // The pieces held of the kind, on its icon as every item's count.
  m_icon->setItemCount(&m_iconRect, m_count);
  append(m_icon);
  // Not in the recycle list: a rebound row deletes its icon itself, and the
  // list would delete it again with the row.
}

void GiftSelectorItem::setSelected(bool selected) {
  m_selected = selected;
  if (m_mark) m_mark->setVisible(selected);
  if (m_box) m_box->setVisible(!selected);
}

void GiftSelectorItem::registeListItemSelector(Component* target, SEL_GiftSelected selector) {
  m_target = target;
  m_selector = selector;
}

bool GiftSelectorItem::onSelectorClick(ZelNode*, ZelNode*) {
  setSelected(!m_selected);
  if (m_target && m_selector) (m_target->*m_selector)(this);
  return true;
}

// ---- the selector ------------------------------------------------------------

GiftSelecotrScene::GiftSelecotrScene() {
  m_kit.observeModel<LordHaremModel>(this);
  if (CProject* p = m_kit.loadPackage(kPackage)) {
    setProject(p);
    loadMapScene(kScene);
  }
  initUI();
}

GiftSelecotrScene::~GiftSelecotrScene() {
  if (m_list) m_list->clearRows();
  removeAll();
}

void GiftSelecotrScene::initUI() {
  registerKeyEventHandler(this, static_cast<SEL_ComponentAction>(&GiftSelecotrScene::onBackBtnClick),
                          kBackKey);
  if (CSprite* back = screenkit::sceneSprite(this, kBackSprite))
    back->registerItemActionCallback(this,
                                     static_cast<SEL_ComponentAction>(&GiftSelecotrScene::onBackBtnClick));
  if (CSprite* give = screenkit::sceneSprite(this, kGiveSprite))
    give->registerItemActionCallback(this,
                                     static_cast<SEL_ComponentAction>(&GiftSelecotrScene::onGiveBtnClick));
  initGiftItems();
  m_list = new List();
  const orect area = screenkit::layoutRect(this, kListItem);
  m_list->initBound(area.iax, area.iay, area.getw(), area.geth());
  m_list->setChoiceType(static_cast<List::ECHOICE_TYPE>(kGiftChoiceType));
  int rowHeight = 0;
  {
    GiftSelectorItem* probe = GiftSelectorItem::createWithGiftInfo(gs::TUserItemInfo());
    rowHeight = probe->getHeight();
    delete probe;
  }
  m_list->setRowSource(this, static_cast<int>(m_held.size()), rowHeight);
  append(m_list);
  addToRecycleList(m_list);
}

void GiftSelecotrScene::initGiftItems() {
  std::vector<gs::TUserItemInfo> held;
  if (LordHaremModel* model = LordHaremModel::sharedModel())
    model->getItemInfoByType(held, LordHaremModel::kJewelryType);
  m_held.clear();
  m_chosen = -1;
  for (const gs::TUserItemInfo& item : held)
    if (item.iCount > 0) m_held.push_back(item);
}

Component* GiftSelecotrScene::makeRow() {
  GiftSelectorItem* row = GiftSelectorItem::createWithGiftInfo(gs::TUserItemInfo());
  row->registeListItemSelector(this, static_cast<SEL_GiftSelected>(&GiftSelecotrScene::onGiftItemSeleted));
  return row;
}

void GiftSelecotrScene::bindRow(Component* c, int kind) {
  auto* row = static_cast<GiftSelectorItem*>(c);
  const gs::TUserItemInfo& held = m_held[size_t(kind)];
  if (row->itemId() != held.iItemID || row->count() != held.iCount) row->setGiftInfo(held);
  row->setSelected(kind == m_chosen);
}

const std::vector<GiftSelectorItem*>& GiftSelecotrScene::rows() const { return rowsInView(m_list, m_shown); }

void GiftSelecotrScene::updateSelf(void* param) {
  auto* p = static_cast<ObserverParam*>(param);
  if (p && p->id == LordHaremModel::HAREM_NOTIFY_PRESENTED) dispose();
}

bool GiftSelecotrScene::onBackBtnClick(ZelNode*, ZelNode*) {
  screenkit::playPress();
  dispose();
  return true;
}

void GiftSelecotrScene::onGiftItemSeleted(Component* chosen) {
  auto* row = dynamic_cast<GiftSelectorItem*>(chosen);
  if (!row || !m_list) return;
  // One kind at a time: the choice is the list's, rows only show it.
  const std::vector<Component*>& shown = m_list->getList();
  for (size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] != row) continue;
    const int kind = m_list->recordOfRow(int(i));
    if (row->isSelected())
      m_chosen = kind;
    else if (m_chosen == kind)
      m_chosen = -1;
  }
  for (Component* c : shown)
    if (c != row) static_cast<GiftSelectorItem*>(c)->setSelected(false);
}

std::vector<gs::TUserItemInfo> GiftSelecotrScene::selectedGifts() const {
  std::vector<gs::TUserItemInfo> out;
  if (m_chosen < 0 || m_chosen >= static_cast<int>(m_held.size())) return out;
  gs::TUserItemInfo i;
  i.iItemID = m_held[size_t(m_chosen)].iItemID;
  i.iCount = 1;  // one piece a gift
  out.push_back(i);
  return out;
}

bool GiftSelecotrScene::onGiveBtnClick(ZelNode*, ZelNode*) {
  screenkit::playPress();
  std::vector<gs::TUserItemInfo> gifts = selectedGifts();
  if (gifts.empty()) {
    std::string text;
    if (CProject* p = getProject())
      TableDataSearcher::searchValue(p, kTextTable, kNothingRow, kTextColumn, DTYPE_STRING, text);
    if (text.empty())
      screenkit::toast(kGiftNothingDefault);
    else
      screenkit::toastGbk(text);
    return true;
  }
  m_control.sendPresentJewelryReq(gifts);
  dispose();
  return true;
}

}  // namespace zelframe

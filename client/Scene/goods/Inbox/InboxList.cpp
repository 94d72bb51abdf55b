#include "client/Scene/goods/Inbox/InboxList.h"

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "client/Scene/Util/StringItemUtils.h"
#include "client/Scene/goods/Inbox/InboxController.h"
#include "client/Scene/goods/Inbox/InboxModel.h"

namespace zelframe {

namespace {
const int kInboxNoChoice = -1;
}  // namespace

InboxListItem::InboxListItem() {
  // The receive button takes the use button's place in the layout.
  CABase* use = getBaseInLayout(kSpriteLayout, kUseSprite);
  const int x = use ? use->getX() : 0, y = use ? use->getY() : 0;
  replaceBaseInLayout(kSpriteLayout, kUseSprite, kReceiveSprite);
  CMap* sprites = getScene() ? getScene()->GetLayoutMap(kSpriteLayout) : nullptr;
  if (!use || !sprites) return;
  for (CABase* b : sprites->GetLayout()) {
    auto* receive = dynamic_cast<CSprite*>(b);
    if (!receive || receive == use || receive->getX() != x || receive->getY() != y) continue;
    receive->registerItemActionCallback(
        this, static_cast<SEL_ComponentAction>(&InboxListItem::onItemRecivedCallback));
    m_receive = receive;
  }
}

InboxListItem::~InboxListItem() = default;

std::string InboxListItem::getTimeStr() {
  InboxModel* model = InboxModel::sharedModel();
  return screenkit::gbk(InboxModel::ageText(model ? model->getGiftAge(m_stamp) : 0));
}

void InboxListItem::updateTime() {
  const std::string text = getTimeStr();
  if (m_age) {
    m_age->setString(text.c_str());
    return;
  }
  m_age = StringItemUtils::appendString(this, text, screenkit::layoutRect(this, kAgeBase),
                                        tableColour(kAgeColourRow), kAgeAlign, false);
}

bool InboxListItem::onItemRecivedCallback(ZelNode*, ZelNode*) {
  screenkit::playPress();
  raise(PROPS_ITEM_RECEIVE, m_mallId);
  return true;
}

InboxList::InboxList() {
  m_kit.observeModel<InboxModel>(this);
  m_controller = new InboxController();
  updateSelf(nullptr);
}

InboxList::~InboxList() {
  m_kit.releaseAll();
  delete m_controller;
  m_controller = nullptr;
  clearList();
}

void InboxList::updateSelf(void*) {
  InboxModel* model = InboxModel::sharedModel();
  std::vector<InboxParam> none;
  setListItemData(model ? model->getInboxParamList() : &none);
}

void InboxList::setListItemData(std::vector<InboxParam>* params) {
  clearList();
  std::vector<Component*> rows;
  for (const InboxParam& p : *params) {
    auto* row = new InboxListItem();
    const GameSvrClientProto::TShopGoodsInfo& g = p.inboxInfo;
    row->setItemId(g.iGoods);
    row->setMallId(g.iMallID);
    row->setGiftStamp(p.sendGiftSrvTimeStamp);
    row->setIconById(g.iGoodsType, p.iconId);
    row->setIconBorder(p.quality);
    row->setIconCount(p.quality, g.iNum);
    row->setGoodName(g.sName.c_str());
    row->setGoodDescription(g.sDesc.c_str());
    row->setEventCallback(this, static_cast<SEL_PropsListItemEvent>(&InboxList::listItemEventCallback));
    rows.push_back(row);
  }
  setList(kInboxNoChoice, rows);
  updateTime();
}

void InboxList::clearList() {
  std::vector<Component*> rows = getList();
  removeAllListItem();
  for (Component* r : rows) delete r;
}

void InboxList::updateTime() {
  for (Component* r : getList()) static_cast<InboxListItem*>(r)->updateTime();
}

bool InboxList::listItemEventCallback(ePropsListItemEvent event, int id) {
  if (!m_controller) return true;
  if (event == PROPS_ITEM_SHOW_DETAIL)
    m_controller->sendInboxDetailMsg(id);
  else if (event == PROPS_ITEM_RECEIVE)
    m_controller->sendInboxReceivedMsg(id);
  return true;
}

}  // namespace zelframe

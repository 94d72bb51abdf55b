#include "client/Scene/Friend/FriendNotifyScene.h"

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "client/Scene/Friend/FriendControler.h"
#include "client/Scene/Friend/model/FriendModel.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Util/ComponentUtil.h"

namespace zelframe {

namespace {
const char* const kFriendNotifyPackage = "Friend.pakx";
const int kFriendNotifyNoChoice = -1;
}  // namespace

const char* const FriendNotifyListItem::kTipText = "添加你为好友";

FriendNotifyListItem::FriendNotifyListItem(FriendControler* controller) : m_controller(controller) {
  setProject(m_kit.loadPackage(kFriendNotifyPackage));
}

FriendNotifyListItem::~FriendNotifyListItem() {
  clear();
  removeAll();
}

void FriendNotifyListItem::clear() {
  removeAndDelete(this, m_back);
  removeAndDelete(this, m_nameText);
  removeAndDelete(this, m_tip);
  removeAndDelete(this, m_button);
}

void FriendNotifyListItem::initDisplay(const orect& row, const orect& name, const orect& tip,
                                       const orect& button, const FriendNotifyItemStruct& record) {
  m_uin = record.uin;
  m_name = record.name;
  setSize(row.getw(), row.geth());
  clear();
  if ((m_back = copyPackageSprite(getProject(), kBackSprite))) {
    m_back->setPosition(row.iax, row.iay);
    m_back->setFocusable(false);
    append(m_back);
  }
  m_nameText = screenkit::makeText(record.name, name, kNameFont, static_cast<int>(kNameColour));
  m_nameText->setFocusable(false);
  append(m_nameText);
  m_tip = screenkit::makeText(screenkit::gbk(kTipText), tip, kTipFont, static_cast<int>(kTipColour));
  m_tip->setFocusable(false);
  append(m_tip);
  if ((m_button = copyPackageSprite(getProject(), kAcceptSprite))) {
    m_button->setPosition(button.iax, button.iay);
    m_button->registerItemActionCallback(
        this, static_cast<SEL_ComponentAction>(&FriendNotifyListItem::addFriendItemActionCallback));
    append(m_button);
  }
  setAddFriendBtnEnable(!record.accepted);
}

void FriendNotifyListItem::setAddFriendBtnEnable(bool enable) {
  if (!m_button) return;
  m_button->SetSubIndex(enable ? kEnabledFrame : kDisabledFrame);
  m_button->setClickAni(enable);
  m_button->setFocusable(enable);
}

bool FriendNotifyListItem::addFriendItemActionCallback(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (m_controller && m_nameText && m_nameText->getString())
    m_controller->addFriendRequest(m_nameText->getString());
  return true;
}

FriendNotifyList::FriendNotifyList(FriendControler* controller) : m_controller(controller) {
  m_project = m_kit.loadPackage(kFriendNotifyPackage);
  initDisplay();
}

FriendNotifyList::~FriendNotifyList() {
  clearList();
  removeAll();
}

void FriendNotifyList::initDisplay() {
  if (m_template) return;
  CProject* p = m_project;
  if (!p) return;
  m_template = new StudioWindow();
  m_template->setProject(p);
  m_template->loadMapScene(kTemplateScene);
  addToRecycleList(m_template);
  m_row = screenkit::layoutRect(m_template, 0);
  m_name = screenkit::layoutRect(m_template, 1);
  m_tip = screenkit::layoutRect(m_template, 2);
  m_button = screenkit::layoutRect(m_template, 3);
}

void FriendNotifyList::updateList(const std::vector<FriendNotifyItemStruct>* records) {
  if (!records) return;
  clearList();
  std::vector<Component*> rows;
  for (const FriendNotifyItemStruct& r : *records) {
    auto* row = new FriendNotifyListItem(m_controller);
    row->initDisplay(m_row, m_name, m_tip, m_button, r);
    rows.push_back(row);
  }
  setList(kFriendNotifyNoChoice, rows);
}

void FriendNotifyList::clearList() {
  std::vector<Component*> rows = getList();
  removeAllListItem();
  for (Component* c : rows) delete c;
}

void FriendNotifyList::deleteSuccessAddFriendItem(const std::vector<VKFriendBean::TFriendInfo>* friends) {
  if (!friends) return;
  for (const auto& f : *friends) {
    for (Component* c : getList()) {
      auto* row = dynamic_cast<FriendNotifyListItem*>(c);
      if (row && row->getUin() == f.iUin) {
        row->setAddFriendBtnEnable(false);
        break;
      }
    }
  }
}

FriendNotifyScene::FriendNotifyScene(FriendControler* controller) : m_controller(controller) {
  setProject(m_kit.loadPackage(kFriendNotifyPackage));
  loadMapScene(kScene);
  if (CSprite* back = screenkit::sceneSprite(this, kReturnSprite))
    back->registerItemActionCallback(this,
                                     static_cast<SEL_ComponentAction>(&FriendNotifyScene::returnCallback));
  initDisplay();
}

FriendNotifyScene::~FriendNotifyScene() { removeAll(); }

void FriendNotifyScene::initDisplay() {
  if (!m_list) {
    const orect place = screenkit::layoutRect(this, kListPlace);
    m_list = new FriendNotifyList(m_controller);
    m_list->setPosition(place.iax, place.iay);
    m_list->setSize(place.getw(), place.geth());
    append(m_list);
    addToRecycleList(m_list);
  }
  std::vector<FriendNotifyItemStruct> records;
  if (FriendModel* model = FriendModel::sharedModel()) {
    for (const auto& n : *model->getAddNotify()) {
      FriendNotifyItemStruct r;
      r.uin = n.stAddMsg.iUin;
      r.name = n.stAddMsg.sName;
      r.accepted = n.iStatus != 0;
      records.push_back(r);
    }
  }
  m_list->updateList(&records);
}

bool FriendNotifyScene::returnCallback(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (RootScene* root = RootScene::shareRootScene()) root->returnMainUI();
  return true;
}

bool FriendNotifyScene::keyPressed(int key) {
  if (key == kBackKey) return returnCallback(nullptr, nullptr);
  return StudioWindow::keyPressed(key);
}

void FriendNotifyScene::onFriendAddSuccess(const std::vector<VKFriendBean::TFriendInfo>* friends) {
  if (m_list) m_list->deleteSuccessAddFriendItem(friends);
}

}  // namespace zelframe

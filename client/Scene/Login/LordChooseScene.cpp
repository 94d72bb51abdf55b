#include "client/Scene/Login/LordChooseScene.h"

#include <utility>

#include "ZEL_Framework/framework/item/widget/InputField_sys.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "base/util/zelLog.h"
#include "client/MsgMgr/MsgEncoder.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/RandomTips.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Setting.h"
#include "client/Scene/Util/ShapeSwitcher.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "client/Sound/SoundEngine.h"
#include "client/Utils/GameRandom.h"

namespace zelframe {

const char* const kNoRandomNameText = "抱歉,没有随机名字";
const char* const kEmptyNameText = "主公，请输入主公名字";
const char* const kLongNameText = "主公，昵称最长只能输入6个字";
const char* const kBlankNameText = "主公，昵称不能含有空格字符";
const char* const kNameHintText = "请输入昵称";

namespace {
const char* const kLordLogTag = "Login";
const char* const kLordMusic = "Music/menu.mp3";
const int kLordLayout = 0;
const int kFigureColumn = 0, kIconColumn = 1, kPoemColumn = 2, kSexColumn = 3, kValueColumn = 4,
          kOfferedColumn = 5;

int lordCellInt(CTableData* t, int row, int column) {
  CTableType* c = t->GetData(row, column);
  int v = 0;
  if (c) studioCellValue(c, CTableData::GetIndexType(t->GetColType(column)), v);
  return v;
}

bool lordCellBool(CTableData* t, int row, int column) {
  CTableType* c = t->GetData(row, column);
  bool v = false;
  if (c) studioCellValue(c, CTableData::GetIndexType(t->GetColType(column)), v);
  return v;
}

// A figure of its own: the package's object stays as the package has it.
Component* actionCopy(CProject* p, int id) {
  auto* source = dynamic_cast<CAction*>(p->GetObject(id, ATYPE_ACTION));
  if (!source) return nullptr;
  auto* copy = new CAction(p);
  copy->CopyFrom(source);
  return copy;
}

orect relativeTo(CABase* area, CABase* origin) {
  orect r = boundsOf(area);
  const int ox = origin ? origin->getX() : 0, oy = origin ? origin->getY() : 0;
  const int x = r.iax - ox, y = r.iay - oy;
  return orect(x, y, x + r.getw(), y + r.geth());
}
}  // namespace

LordChooseScene::LordChooseScene() {
  setProject(m_kit.loadPackage(kLoginResPackage));
  if (getProject()) loadMapScene(kMapScene);
  m_characters = m_kit.loadPackage(kCharacterPackage);
  init();
}

LordChooseScene::~LordChooseScene() {
  if (m_carousel) {
    // The carousel lets go of the figures first; they are this screen's.
    std::vector<ShapeSwitcherItem> items = m_carousel->items();
    removeAndDelete(this, m_carousel);
    for (ShapeSwitcherItem& it : items) {
      delete it.figure;
      delete it.poem;
    }
  }
  removeAndDelete(this, m_name);
}

void LordChooseScene::init() {
  SoundEngine* sound = SoundEngine::sharedInstance();
  sound->stopBackgroundMusic();
  if (Setting::sharedInstance()->getCanPlayBackSound()) sound->playBackgroundMusic(kLordMusic, true, false);
  m_carousel = new ShapeSwitcher();
  CScene* scene = getScene();
  if (CSprite* ok = scene ? dynamic_cast<CSprite*>(scene->GetSprite(kConfirmButton)) : nullptr)
    ok->registerItemActionCallback(this,
                                   static_cast<SEL_ComponentAction>(&LordChooseScene::okActionCallback));
  if (CSprite* name = scene ? dynamic_cast<CSprite*>(scene->GetSprite(kRandomNameButton)) : nullptr)
    name->registerItemActionCallback(this,
                                     static_cast<SEL_ComponentAction>(&LordChooseScene::nameActionCallback));
  const bool portraits = m_characters && m_characters->GetObject(kPortraitMarker, ATYPE_SPRITE);
  if (!portraits) log(kLordLogTag, "%s has no sprite %d: no portraits", kCharacterPackage, kPortraitMarker);
  std::vector<ShapeSwitcherItem> items;
  CTableData* table =
      portraits ? dynamic_cast<CTableData*>(m_characters->GetObject(kPortraitTable, ATYPE_TABLEDATA))
                : nullptr;
  for (int row = 0; table && row < table->GetRowCount() && int(items.size()) < kMaxPortraits; ++row) {
    if (!lordCellBool(table, row, kOfferedColumn)) continue;
    ShapeSwitcherItem it;
    it.figure = actionCopy(m_characters, lordCellInt(table, row, kFigureColumn));
    it.poem = actionCopy(m_characters, lordCellInt(table, row, kPoemColumn));
    if (!it.figure) {
      delete it.poem;
      continue;
    }
    it.extra = lordCellInt(table, row, kIconColumn);
    it.value = lordCellInt(table, row, kValueColumn);
    it.flag = lordCellBool(table, row, kSexColumn);
    items.push_back(it);
  }
  for (size_t i = 1; i < items.size(); ++i) std::swap(items[i], items[size_t(GameRandom::below(int(i) + 1))]);
  if (portraits) {
    m_carousel->setStopCallBack(
        this, static_cast<ShapeSwitcher::StopCallback>(&LordChooseScene::shapeStopCallBack));
    CABase* origin = getBaseInLayout(kLordLayout, kCarouselBounds);
    orect view = relativeTo(getBaseInLayout(kLordLayout, kViewRect), origin);
    orect item = relativeTo(getBaseInLayout(kLordLayout, kItemRect), origin);
    orect bounds = boundsOf(origin);
    m_carousel->initBound(bounds.iax, bounds.iay, bounds.getw(), bounds.geth());
    m_carousel->setCharacter(items, view, item);
    append(m_carousel);
  }
  if (!m_name) {
    m_name = new InputField_sys("", TextItem::ANY, kMaxNameBytes);
    m_name->setColor(int(kNameColour));
    m_name->setInputListener(this);
    m_name->setTouchIntercept(false);
    orect r = boundsOf(getBaseInLayout(kLordLayout, kNameRect));
    m_name->setSize(r.getw(), r.geth());
    m_name->setPosition(r.iax, r.iay);
    m_name->setHintString(screenkit::gbk(kNameHintText).c_str());
    append(m_name);
  }
  fillRandomName();
}

// The back key does nothing here: a new account has nowhere to go back to.
bool LordChooseScene::keyPressed(int) { return false; }

void LordChooseScene::onTextChanged(Component&, std::string&, std::string&) { m_nameEdited = true; }

bool LordChooseScene::nameActionCallback(ZelNode*, ZelNode*) {
  if (m_carousel && m_carousel->isScrolling()) return true;
  m_nameEdited = false;
  fillRandomName();
  return true;
}

void LordChooseScene::shapeStopCallBack() { fillRandomName(); }

void LordChooseScene::fillRandomName() {
  if (m_nameEdited || !m_carousel || !m_name) return;
  ShapeSwitcherItem* cur = m_carousel->getCurCharacter();
  if (!cur) return;
  DataCenter* dc = DataCenter::sharedDataCenter();
  GameSvrClientProto::TGameLoginUserInfo* user = dc ? dc->getGameLoginUserInfo() : nullptr;
  static const std::vector<std::string> none;
  const std::vector<std::string>& names = !user       ? none
                                          : cur->flag ? user->vecMChoosedName
                                                      : user->vecFChoosedName;
  if (names.empty()) {
    screenkit::toast(kNoRandomNameText);
    return;
  }
  m_randomIndex = int((unsigned(m_randomIndex + 1)) % unsigned(names.size()));
  m_name->setString(names[size_t(m_randomIndex)].c_str());
}

bool LordChooseScene::okActionCallback(ZelNode*, ZelNode*) {
  if (!m_name) return true;
  const std::string text = m_name->getCString();
  if (text.empty()) {
    screenkit::toast(kEmptyNameText);
    return true;
  }
  if (text.size() > kMaxNameBytes) {
    screenkit::toast(kLongNameText);
    return true;
  }
  if (text.find(' ') != std::string::npos) {
    screenkit::toast(kBlankNameText);
    return true;
  }
  if (!m_carousel || m_carousel->isScrolling()) return true;
  ShapeSwitcherItem* cur = m_carousel->getCurCharacter();
  if (!cur) return true;
  sendCustomHeroInitMsg(cur->extra, cur->flag ? 1 : 0, text);
  WaitingAnimation::notifyShow();
  return true;
}

void LordChooseScene::sendCustomHeroInitMsg(int iconId, int sex, std::string name) {
  MsgEncoder e;
  e.encodeCustomHeroInitReq(iconId, sex, name);
  ScreenKit::send<msg::LordCreation>(e);
}

}  // namespace zelframe

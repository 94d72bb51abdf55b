#include "client/Scene/GroupScene/PVPGroupScene.h"

#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "client/Scene/GroupScene/GroupModel.h"
#include "client/Scene/Util/DialogUtil.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Setting.h"
#include "client/Scene/Util/StringItemUtils.h"
#include "client/Sound/SoundEngine.h"

namespace zelframe {

namespace {

const int kOpponentScene = 4;
const int kPvpAreas = 0, kPvpSprites = 1;
const int kPvpCardFrame = 5;
const int kPvpItemFrames[4] = {4, 3, 2, 1};  // weapon, armour, special, skill
const int kPvpItemNames[4] = {4, 5, 6, 3};
const int kPvpFirstDestinyLine = 8;
const int kPvpGridArea = 14;
const int kButtonChipLayer = 1;
// What a tap on another player's slot says.
const char* const kViewOnlyText = "主公，对手阵容只可查看";
const int kCloseChip = 9, kChallengeChip = 10, kDeleteChip = 8;
const int kViewOnlyCloseArea = 22, kPvpCloseArea = 19, kChallengeArea = 20, kDeleteArea = 21;
const int kPvpNameArea = 2, kRankArea = 15, kCombatArea = 18;
const int kRankDigitsSprite = 24;
const int kRankSpacing = -6;
const int kNameColourRow = 4, kStrokeColourRow = 5, kCombatColourRow = 6;
const int kStrokeWidth = 2;
const int kPvpBackKey = 4;

}  // namespace

PVPGroupScene::PVPGroupScene(const GameSvrClientProto::TGetPlayerBattlesRsp* reply, bool viewOnly,
                             bool hideDeleteFriend)
    : m_viewOnly(viewOnly), m_hideDeleteFriend(hideDeleteFriend) {
  setProject(m_kit.loadPackage(kGroupScenePackage));
  PVPGroupModel* model = new PVPGroupModel(reply);
  m_pvpModel = model;
  // The screen's own model goes after the grid and the observer have let go.
  m_kit.onRelease([model] { delete model; });
  setGroupModel(model, [model] { return model; });
  initUI();
}

PVPGroupScene::~PVPGroupScene() {
  deleteSlots();
  for (CSprite** b : {&m_closeButton, &m_challengeButton, &m_deleteButton}) {
    if (*b) {
      remove(*b);
      delete *b;
      *b = nullptr;
    }
  }
  if (m_slotPanel) {
    remove(m_slotPanel);
    delete m_slotPanel;
    m_slotPanel = nullptr;
  }
}

void PVPGroupScene::initUI() {
  loadMapScene(kOpponentScene);
  initSlots(kPvpCardFrame, kPvpItemFrames, kPvpItemNames);
  initDestinyLines(kPvpFirstDestinyLine);
  m_slotPanel = new SlotPanel(m_pvpModel);
  m_slotPanel->setDragEnable(false);
  orect r = groupLayoutRect(this, kPvpAreas, kPvpGridArea);
  m_slotPanel->setPosition(r.iax, r.iay);
  m_slotPanel->addSlotListener(this);
  append(m_slotPanel);
  initBtn();
  initPlayerInfo();
}

CSprite* PVPGroupScene::makeButton(int chip, int area, SEL_ComponentAction action) {
  CSprite* from = dynamic_cast<CSprite*>(getBaseInChipSet(kButtonChipLayer, chip));
  CABase* at = getBaseInLayout(kPvpAreas, area);
  if (!from || !at) return nullptr;
  CSprite* b = new CSprite(getProject());
  b->CopyFrom(from);
  b->setPosition(at->getX(), at->getY());
  b->registerItemActionCallback(this, action);
  append(b);
  return b;
}

void PVPGroupScene::initBtn() {
  (void)kPvpSprites;
  if (m_viewOnly) {
    m_closeButton = makeButton(kCloseChip, kViewOnlyCloseArea,
                               static_cast<SEL_ComponentAction>(&PVPGroupScene::callBackClose));
  } else {
    m_closeButton = makeButton(kCloseChip, kPvpCloseArea,
                               static_cast<SEL_ComponentAction>(&PVPGroupScene::callBackClose));
    m_challengeButton = makeButton(kChallengeChip, kChallengeArea,
                                   static_cast<SEL_ComponentAction>(&PVPGroupScene::challengeCallBack));
    if (!m_hideDeleteFriend)
      m_deleteButton = makeButton(kDeleteChip, kDeleteArea,
                                  static_cast<SEL_ComponentAction>(&PVPGroupScene::deleteFriendCallBack));
  }
  registerKeyEventHandler(this, static_cast<SEL_ComponentAction>(&PVPGroupScene::callBackClose), kPvpBackKey);
}

void PVPGroupScene::initPlayerInfo() {
  CProject* project = getProject();
  const int stroke = groupTableColour(project, kStrokeColourRow);
  StringItem* name = StringItemUtils::createStringItem(
      m_pvpModel->getLordName(), groupLayoutRect(this, kPvpAreas, kPvpNameArea),
      groupTableColour(project, kNameColourRow), stroke, 1, true);
  name->setStrokeEffect(stroke, kStrokeWidth);
  append(name);
  addToRecycleList(name);
  CSprite* glyphSource =
      project ? dynamic_cast<CSprite*>(project->GetObject(kRankDigitsSprite, ATYPE_SPRITE)) : nullptr;
  if (glyphSource) {
    CSprite* glyphs = new CSprite(project);
    glyphs->CopyFrom(glyphSource);
    ImageText* rank = new ImageText("0123456789", glyphs);
    rank->setCharSpace(kRankSpacing);
    rank->setAlign(ImageText::ALIGN_LEFT);
    rank->setFocusable(false);
    addToRecycleList(rank);
    rank->setString(std::to_string(m_pvpModel->getPVPRank()).c_str());
    orect r = groupLayoutRect(this, kPvpAreas, kRankArea);
    rank->setPosition(r.iax, r.iay);
    rank->setSize(r.getw(), r.geth());
    append(rank);
  }
  StringItemUtils::appendString(this, std::to_string(m_pvpModel->getCombat()),
                                groupLayoutRect(this, kPvpAreas, kCombatArea),
                                groupTableColour(project, kCombatColourRow), 0, false);
}

void PVPGroupScene::setChallengeNotify(Component* target, NotifyCallback callback) {
  m_challengeTarget = target;
  m_challengeCallback = callback;
}

void PVPGroupScene::setDeleteFriendNotify(Component* target, NotifyCallback callback) {
  m_deleteTarget = target;
  m_deleteCallback = callback;
}

void PVPGroupScene::slotSelected(opoint pos) {
  if (m_pvpModel) m_pvpModel->setCurGroupItemPos(pos);
}

void PVPGroupScene::updateSelf(void*) {
  setCard();
  setWeapon();
  setArmor();
  setSkill();
  setSpecial();
  setDestiny();
}

bool PVPGroupScene::callBackSlotAction(ZelNode*, ZelNode*) {
  screenkit::playPress();
  screenkit::toast(kViewOnlyText);
  return true;
}

bool PVPGroupScene::callBackClose(ZelNode*, ZelNode*) {
  screenkit::playPress();
  dispose();
  return true;
}

bool PVPGroupScene::challengeCallBack(ZelNode*, ZelNode*) {
  screenkit::playPress();
  int uin = m_pvpModel ? m_pvpModel->getUin() : 0;
  if (m_challengeTarget && m_challengeCallback) (m_challengeTarget->*m_challengeCallback)(this, &uin);
  dispose();
  return true;
}

bool PVPGroupScene::deleteFriendCallBack(ZelNode*, ZelNode*) {
  screenkit::playPress();
  DialogUtil::showYesAndNoDialog(screenkit::gbk("是否删除好友?").c_str(), this,
                                 static_cast<SEL_DialogCallback>(&PVPGroupScene::delteFriendLogic), false,
                                 false);
  return true;
}

bool PVPGroupScene::delteFriendLogic(ZelNode*, ZelNode*) {
  int uin = m_pvpModel ? m_pvpModel->getUin() : 0;
  if (m_deleteTarget && m_deleteCallback) (m_deleteTarget->*m_deleteCallback)(this, &uin);
  dispose();
  return true;
}

}  // namespace zelframe

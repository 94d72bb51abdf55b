#include "client/Scene/Friend/FriendAddScene.h"

#include <algorithm>
#include <cstring>

#include "ZEL_Framework/framework/item/widget/InputField_sys.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "client/Scene/FightResult/ResultParts.h"
#include "client/Scene/Friend/FriendConst.h"
#include "client/Scene/Friend/FriendControler.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Util/ComponentUtil.h"

namespace zelframe {

namespace {
const char* const kFriendAddPackage = "Friend.pakx";
}  // namespace

const char* const FriendAddScene::kHint = "在此输入好友昵称";
const char* const FriendAddScene::kEmpty = "输入昵称不能为空！";
const char* const FriendAddScene::kTooLong = "没有找到该玩家！";

FriendAddScene::FriendAddScene(FriendControler* controller) : m_controller(controller) {
  setProject(m_kit.loadPackage(kFriendAddPackage));
  loadMapScene(kScene);
  initDisplay();
}

FriendAddScene::~FriendAddScene() {
  removeAndDelete(this, m_field);
  removeAll();
}

void FriendAddScene::initDisplay() {
  orect r;
  FriendConst::getRectByResId(this, r, kFieldElement);
  const int colour = fightresult::tableColour(getProject(), kColourTable, kColourRow);
  if (colour != -1) m_colour = colour;
  CSprite* back = screenkit::sceneSprite(this, kReturnSprite);
  CSprite* add = screenkit::sceneSprite(this, kAddSprite);
  if (back && add) {
    back->registerItemActionCallback(this,
                                     static_cast<SEL_ComponentAction>(&FriendAddScene::itemCallbackReturn));
    add->registerItemActionCallback(this, static_cast<SEL_ComponentAction>(&FriendAddScene::itemCallbackAdd));
  }
  m_field = new InputField_sys("", TextItem::ANY, std::min(kFieldLength, 32u));
  m_field->setHintString(screenkit::gbk(kHint).c_str());
  m_field->setTouchIntercept(false);
  m_field->setSize(r.getw(), r.geth());
  m_field->setPosition(r.iax, r.iay);
  m_field->setColor(m_colour);
  append(m_field);
}

bool FriendAddScene::itemCallbackReturn(ZelNode*, ZelNode*) {
  screenkit::playPress();
  if (RootScene* root = RootScene::shareRootScene()) root->returnMainUI();
  return true;
}

bool FriendAddScene::itemCallbackAdd(ZelNode*, ZelNode*) {
  screenkit::playPress();
  const char* text = m_field ? m_field->getCString() : nullptr;
  if (!text || !*text) {
    screenkit::toast(kEmpty);
    return true;
  }
  // Bytes of the engine's text, as the lord creation counts a name.
  if (std::strlen(text) > kMaxNameBytes) {
    screenkit::toast(kTooLong);
    return true;
  }
  if (m_controller) m_controller->addFriendRequest(text);
  return true;
}

}  // namespace zelframe

#include "client/Scene/Fight/Chat/ChatAnimation.h"

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCActionMotion.h"
#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/Fight/FightRegistry.h"
#include "client/Scene/Util/StringItemUtils.h"
#include "client/Utils/GameRandom.h"

namespace zelframe {

constexpr int ChatItem::kMyBases[3];
constexpr int ChatItem::kEnemyBases[3];

namespace {
const char* const kChatCharacterPackage = "Character.pakx";
const char* const kChatActionsPackage = "Actions.pakx";
const char* const kChatFightResPackage = "FightRes.pakx";
const int kHeroPictureTable = 0, kHeroPictureColumn = 4, kMonsterPictureTable = 2, kMonsterPictureColumn = 5;
const int kPortraitKeyColumn = 0;

// The choice kept from one fight to the next (a replay shows it again).
struct ChatChoice {
  int myId = -1, enemyId = -1;
  bool myShow = false, enemyShow = false;
};
ChatChoice g_choice;

orect rectOf(StudioWindow* w, int base) {
  CABase* b = w->getBaseInLayout(0, base);
  if (!b) return orect();
  return orect(b->getX(), b->getY(), b->getX() + b->getWidth(), b->getY() + b->getHeight());
}

int colourRow(CProject* p, int row) {
  int c = 0;
  TableDataSearcher::searchValue(p, ChatItem::kColourTable, row, 1, DTYPE_INT, c);
  return c;
}
}  // namespace

ChatItem::ChatItem(ChatAnimation* animation, int id, bool isMe)
    : m_held(kChatFightResPackage), m_animation(animation), m_id(id), m_isMe(isMe) {
  setProject(m_held.project());
  loadMapScene(kScene);
  initUI();
}

ChatItem::~ChatItem() {
  std::vector<Component*> parts = getChildren();
  for (Component* c : parts) {
    if (c == dynamic_cast<Component*>(getScene())) continue;
    c->remvoveAllActions();
    remove(c);
    delete c;
  }
  setProject(nullptr);
}

void ChatItem::initUI() {
  CProject* character = m_animation->getCharacter();
  TableDataSearcher::searchValue(character, ChatAnimation::kChatTable, ChatAnimation::kKeyColumn, m_id,
                                 ChatAnimation::kLineColumn, DTYPE_STRING, m_line);
  const int* bases = m_isMe ? kMyBases : kEnemyBases;
  orect portrait = rectOf(this, bases[0]), name = rectOf(this, bases[1]), line = rectOf(this, bases[2]);
  if (CAction* picture = m_animation->searchCharacter(m_id, m_isMe)) {
    Component* box = new Component();
    box->setPosition(portrait.iax, portrait.iay);
    box->setSize(portrait.ibx - portrait.iax, portrait.iby - portrait.iay);
    // The picture is scaled to the box's width; a taller one is cut at the
    // box, not drawn over the panel below it.
    box->setClipRectSetting(true);
    CAction* copy = new CAction(picture->getProject());
    copy->CopyFrom(picture);
    float scale = picture->getWidth() > 0 ? static_cast<float>(box->getWidth()) / picture->getWidth() : 1.0f;
    copy->setScale(scale);
    copy->setPosition(0, 0);
    box->append(copy);
    box->addToRecycleList(copy);
    append(box);
  }
  CProject* res = getProject();
  int fontHeight = line.iby - line.iay;
  append(StringItemUtils::createStringItem(m_animation->searchChat(m_id), name, fontHeight,
                                           colourRow(res, kNameColourRow), colourRow(res, kNameColourRow + 1),
                                           0, true));
  append(StringItemUtils::createStringItem(m_line, line, fontHeight, colourRow(res, kLineColourRow),
                                           colourRow(res, kLineColourRow + 1), 0, false));
}

ChatAnimation::ChatAnimation(_E_Fight_Type type, bool isReplay) : m_type(type), m_isReplay(isReplay) {
  m_character = ResManager::sharedInstance()->loadRes(kChatCharacterPackage);
  m_actions = ResManager::sharedInstance()->loadRes(kChatActionsPackage);
  SystemManager* s = SystemManager::getSystemInstance();
  initBound(0, 0, s ? s->getWidth() : 0, s ? s->getHeight() : 0);
  setModuleDialog(false);
  initUI();
}

ChatAnimation::~ChatAnimation() {
  for (ChatItem* item : {m_my, m_enemy})
    if (item) {
      item->remvoveAllActions();
      remove(item);
    }
  ResManager::sharedInstance()->releaseRes(kChatCharacterPackage);
  ResManager::sharedInstance()->releaseRes(kChatActionsPackage);
}

int ChatAnimation::storedId(bool isMe) { return isMe ? g_choice.myId : g_choice.enemyId; }
bool ChatAnimation::storedShow(bool isMe) { return isMe ? g_choice.myShow : g_choice.enemyShow; }

void ChatAnimation::initUI() {
  if (!m_isReplay) {
    g_choice.myId = searchChatId(true);
    g_choice.enemyId = searchChatId(false);
    g_choice.myShow = GameRandom::next() % 100 < static_cast<unsigned>(kSpeakPercent);
    g_choice.enemyShow = GameRandom::next() % 100 < static_cast<unsigned>(kSpeakPercent);
  }
  initChatAnimation(g_choice.myId, g_choice.enemyId, g_choice.myShow, g_choice.enemyShow);
}

int ChatAnimation::searchChatId(bool isMe) {
  if (m_type == TERRITORY_FIGHT_TYPE || m_type == ENEMY_TERRITORY_FIGHT_TYPE) return -1;
  const GameSvrClientProto::TFightSequence* s = FightRegistry::sequenceOf(m_type);
  if (!s) return -1;
  std::vector<int> candidates;
  for (const auto& p : isMe ? s->vecMeFightPlayers : s->vecEnemyFightPlayers)
    if (!searchChat(p.iIconID).empty()) candidates.push_back(p.iIconID);
  if (candidates.empty()) return -1;
  return candidates[GameRandom::next() % candidates.size()];
}

std::string ChatAnimation::searchChat(int id) {
  std::string name;
  TableDataSearcher::searchValue(m_character, kChatTable, kKeyColumn, id, kNameColumn, DTYPE_STRING, name);
  return name;
}

CAction* ChatAnimation::searchCharacter(int id, bool isMe) {
  bool hero = m_type == PVP_FIGHT_TYPE || m_type == FRIEND_FIGHT_TYPE || isMe;
  return TableDataSearcher::searchComponent<CAction>(
      m_character, hero ? kHeroPictureTable : kMonsterPictureTable, kPortraitKeyColumn, id,
      hero ? kHeroPictureColumn : kMonsterPictureColumn, ATYPE_ACTION);
}

void ChatAnimation::initChatAnimation(int myId, int enemyId, bool myShow, bool enemyShow) {
  if (myId != -1 && myShow) m_my = new ChatItem(this, myId, true);
  if (enemyId != -1 && enemyShow) m_enemy = new ChatItem(this, enemyId, false);
  for (ChatItem* item : {m_my, m_enemy}) {
    if (!item) continue;
    append(item);
    addToRecycleList(item);
    setPosition(0, getHeight() - item->getHeight());
  }
}

void ChatAnimation::start(float& delay) {
  if (!m_my && !m_enemy) {
    dispose();
    return;
  }
  delay += kStartDelay;
  auto panel = [this](ChatItem* item, float at, bool ends) {
    item->setAlpha(0);
    item->runAction(ZCSequence::create(ZCDelayTime::create(at), ZCFadeIn::create(kFade),
                                       ZCDelayTime::create(kHold), ZCFadeOut::create(kFade),
                                       ends ? static_cast<ZCFiniteTimeAction*>(ZCCallFunc::create(
                                                  this, callfunc_selector(ChatAnimation::dispose)))
                                            : ExtraAction::create(),
                                       nullptr));
  };
  if (m_enemy) {
    panel(m_enemy, delay, !m_my);
    delay += kPanelTime;
  }
  if (m_my) {
    panel(m_my, delay, true);
    delay += kPanelTime;
  }
}

void ChatAnimation::setChatAnimationEndNotify(ZelObject* target, void (ZelObject::*notify)()) {
  m_endTarget = target;
  m_endNotify = notify;
}

void ChatAnimation::dispose() {
  if (m_disposed) return;
  m_disposed = true;
  if (m_endTarget && m_endNotify) (m_endTarget->*m_endNotify)();
  if (StudioWindow* w = dynamic_cast<StudioWindow*>(getMotherWindow())) w->setNeedShadow(true);
  StudioDialog::dispose();
}

}  // namespace zelframe

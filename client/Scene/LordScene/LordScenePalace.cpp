#include "client/Scene/LordScene/LordScenePalace.h"

#include <cstdio>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/actions/ZCInstantActions.h"
#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "base/system/zelTime.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/LordScene/BeautyComm.h"
#include "client/Scene/LordScene/GiftSelecotrScene.h"
#include "client/Scene/LordScene/LordHaremModel.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Story/StoryCenter.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/DialogUtil.h"
#include "client/Scene/Util/GuideCenter.h"
#include "client/Scene/Util/StringItemUtils.h"

namespace zelframe {

namespace {

const char* const kPalaceTipsDefault = "赠送珠宝可提升今日亲密度提升辅助效果。";
const char* const kPalaceNoJewels = "主公，您没有珠宝了";
const char* const kPalaceFull = "主公，美人亲密度已满，无需再赠送珠宝";
const char* const kPalaceNoBeauty = "主公，后宫尚无美人相伴";
const char* const kPalaceCountdownCharset = "0123456789:";
const int kPalaceCountdownSpace = -2;
const int kPalaceLayout = 0;
const int kPalaceFontUser = 0, kPalaceColourUser = 1;
const int kPalaceDefaultFont = 20;
const int kPalaceDefaultColour = static_cast<int>(0xffffffffu);
const size_t kPalaceTextMax = 255;

LordHaremModel* palaceModel() { return LordHaremModel::sharedModel(); }

std::string palaceCell(CProject* p, int table, int row, int column) {
  std::string text;
  if (p) TableDataSearcher::searchValue(p, table, row, column, DTYPE_STRING, text);
  return text;
}

// A scene sprite that only shows (the portrait, hearts and words).
CSprite* palaceStill(StudioWindow* w, int id) {
  CSprite* s = screenkit::sceneSprite(w, id);
  if (s) s->setFocusable(false);
  return s;
}

}  // namespace

constexpr int LordSceneBeautyDetail::kHeartSprites[];

// ---- the beauty's detail ---------------------------------------------------

LordSceneBeautyDetail::LordSceneBeautyDetail() {
  m_common = m_kit.loadPackage(kCommonPackage);
  if (CProject* p = m_kit.loadPackage(kPackage)) {
    setProject(p);
    loadMapScene(kScene);
  }
  initUI();
}

LordSceneBeautyDetail::~LordSceneBeautyDetail() {
  if (m_words) m_words->remvoveAllActions();
  removeAll();
  delete m_countdownGlyphs;
  delete m_buff;
}

LordSceneBeautyDetail* LordSceneBeautyDetail::createByBeautyInfo(const Harem::TBeautyInfo& beauty) {
  auto* d = new LordSceneBeautyDetail();
  d->setBeautyInfo(beauty);
  return d;
}

void LordSceneBeautyDetail::initUI() {
  if (CSprite* give = screenkit::sceneSprite(this, kGiveSprite))
    give->registerItemActionCallback(
        this, static_cast<SEL_ComponentAction>(&LordSceneBeautyDetail::onGiveBtnClick));
  if (CSprite* change = screenkit::sceneSprite(this, kChangeSprite))
    change->registerItemActionCallback(
        this, static_cast<SEL_ComponentAction>(&LordSceneBeautyDetail::onChangeBtnClick));
  m_portrait = palaceStill(this, kPortraitSprite);
  initHeartIcons();
  if ((m_countdownGlyphs = copyPackageSprite(getProject(), kCountdownGlyphs))) {
    m_countdown = new ImageText(kPalaceCountdownCharset, m_countdownGlyphs);
    m_countdown->setCharSpace(kPalaceCountdownSpace);
    m_countdown->setFocusable(false);
    const orect r = screenkit::layoutRect(this, kCountdownItem);
    m_countdown->setPosition(r.iax, r.iay);
    append(m_countdown);
    addToRecycleList(m_countdown);
  }
  initBeautyTips();
  initBeautyWords();
}

void LordSceneBeautyDetail::initHeartIcons() {
  for (int i = 0; i < kHeartCount; ++i) {
    m_hearts[i] = palaceStill(this, kHeartSprites[i]);
    if (m_hearts[i] && kHeartEmpty < m_hearts[i]->GetActionCount()) m_hearts[i]->SetSubIndex(kHeartEmpty);
  }
}

void LordSceneBeautyDetail::initBeautyWords() {
  m_words = palaceStill(this, kWordsSprite);
  LordHaremModel* model = palaceModel();
  beautySays(model ? model->words() : E_BEAUTY_WORDS_NONE);
}

void LordSceneBeautyDetail::initBeautyTips() {
  CABase* at = getBaseInLayout(kPalaceLayout, kTipsItem);
  if (!at) return;
  std::string text = palaceCell(getProject(), kTextTable, kTipsRow, kTextColumn);
  if (text.empty()) text = screenkit::gbk(kPalaceTipsDefault);
  const int font = at->getUserDefinedIntLength() > kPalaceFontUser ? at->getUserDefinedInt(kPalaceFontUser)
                                                                   : kPalaceDefaultFont;
  const int colour = at->getUserDefinedIntLength() > kPalaceColourUser
                         ? at->getUserDefinedInt(kPalaceColourUser)
                         : kPalaceDefaultColour;
  const orect r(opoint(at->getX(), at->getY()), osize(at->getWidth(), at->getHeight()));
  m_tips = StringItemUtils::createStringItem(text, r, font > 0 ? font : kPalaceDefaultFont, colour, -1,
                                             Graphics_HCENTER, false);
  m_tips->setFocusable(false);
  append(m_tips);
  addToRecycleList(m_tips);
}

void LordSceneBeautyDetail::beautySays(int words) {
  if (!m_words) return;
  int frame = -1;
  switch (words) {
    case E_BEAUTY_WORDS_OPENING: frame = static_cast<int>(zelGetCurTime() % kOpeningFrames); break;
    case E_BEAUTY_WORDS_GIFT: frame = kGiftFrame; break;
    case E_BEAUTY_WORDS_PRECIOUS_GIFT: frame = kPreciousFrame; break;
    case E_BEAUTY_WORDS_FULL: frame = kFullFrame; break;
    default: break;
  }
  m_words->remvoveAllActions();
  if (frame < 0) {
    m_words->setVisible(false);
    return;
  }
  if (frame < m_words->GetActionCount()) m_words->SetSubIndex(frame);
  m_words->setVisible(true);
  m_words->runAction(ZCSequence::create(ZCDelayTime::create(kWordsSeconds), ZCHide::create(), nullptr));
}

void LordSceneBeautyDetail::getStringExpire(std::string& out, unsigned long long seconds) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02llu:%02llu:%02llu", seconds / 3600, (seconds % 3600) / 60, seconds % 60);
  out = buf;
}

int LordSceneBeautyDetail::fullHearts(int intimacy) {
  if (intimacy < 1) return 0;
  const int n = (intimacy - 1) / 2;
  return n < kHeartCount ? n : kHeartCount;
}

bool LordSceneBeautyDetail::halfHeart(int intimacy) {
  return intimacy >= 1 && (intimacy - 1) % 2 == 1 && fullHearts(intimacy) < kHeartCount;
}

void LordSceneBeautyDetail::setBeautyInfo(const Harem::TBeautyInfo& beauty) {
  LordHaremModel* model = palaceModel();
  getStringExpire(m_countdownText,
                  static_cast<unsigned long long>(model ? model->getLastExpireDuration() : 0));
  if (m_countdown) m_countdown->setString(m_countdownText.c_str());
  setIntimacyDisplay();
  BeautyComm::setBeautySprite(m_portrait, beauty.iHaremID);
  setBuffDescDisplay();
}

void LordSceneBeautyDetail::setIntimacyDisplay() {
  LordHaremModel* model = palaceModel();
  const Harem::TBeautyInfo* chosen = model ? model->chosenBeauty() : nullptr;
  if (!chosen) return;
  const int full = fullHearts(chosen->iIntimacy);
  for (int i = 0; i < kHeartCount; ++i) {
    if (!m_hearts[i]) continue;
    int frame = kHeartEmpty;
    if (i < full)
      frame = kHeartFull;
    else if (i == full && halfHeart(chosen->iIntimacy))
      frame = kHeartHalf;
    if (frame < m_hearts[i]->GetActionCount()) m_hearts[i]->SetSubIndex(frame);
  }
}

void LordSceneBeautyDetail::setBuffDescDisplay() {
  LordHaremModel* model = palaceModel();
  const Harem::TBeautyInfo* chosen = model ? model->chosenBeauty() : nullptr;
  if (!chosen) return;
  if (m_buff) {
    remove(m_buff);
    delete m_buff;
    m_buff = nullptr;
  }
  m_buff = BeautyComm::createBeautyBufferDesc(chosen->iHaremID, false, 0);
  const orect r = screenkit::layoutRect(this, kBuffItem);
  m_buff->setPosition(r.iax, r.iay);
  m_buff->setFocusable(false);
  append(m_buff);
  // Deleted here when shown anew and in the destructor, not by the
  // recycle list, which would delete it a second time.
}

void LordSceneBeautyDetail::handle(float dt) {
  StudioWindow::handle(dt);
  if (m_refreshSent) return;
  LordHaremModel* model = palaceModel();
  const int64_t left = model ? model->getLastExpireDuration() : 0;
  std::string text;
  getStringExpire(text, static_cast<unsigned long long>(left));
  if (text != m_countdownText) {
    m_countdownText = text;
    if (m_countdown) m_countdown->setString(m_countdownText.c_str());
  }
  if (left == 0 && m_control) {
    m_refreshSent = true;
    m_control->sendGetHaremInfoReq();
  }
}

bool LordSceneBeautyDetail::onGiveBtnClick(ZelNode*, ZelNode*) {
  screenkit::playPress();
  LordHaremModel* model = palaceModel();
  const Harem::TBeautyInfo* chosen = model ? model->chosenBeauty() : nullptr;
  // A refused gift says why above her words: the list no longer names
  // her, or her hearts are full.
  if (!chosen) {
    screenkit::toast(kPalaceNoBeauty);
    return true;
  }
  if (chosen->iIntimacy > 2 * kHeartCount) {
    beautySays(E_BEAUTY_WORDS_FULL);
    screenkit::toast(kPalaceFull);
    return true;
  }
  auto* selector = new GiftSelecotrScene();
  if (selector->getItemSize() > 0) {
    // The package's scene is smaller than the screen: centred over the root.
    if (RootScene* root = RootScene::shareRootScene())
      selector->setPosition((root->getWidth() - selector->getWidth()) / 2,
                            (root->getHeight() - selector->getHeight()) / 2);
    selector->show(RootScene::shareRootScene());
  } else {
    screenkit::toast(kPalaceNoJewels);
    delete selector;
  }
  return true;
}

bool LordSceneBeautyDetail::onChangeBtnClick(ZelNode*, ZelNode*) {
  screenkit::playPress();
  LordHaremModel* model = palaceModel();
  const int cost = model ? model->changeCost() : 0;
  DataCenter* dc = DataCenter::sharedDataCenter();
  const unsigned int ingots =
      dc ? static_cast<unsigned int>(dc->mainCityDataSource.getData().iIngotLeftAmount) : 0u;
  const bool enough = ingots >= static_cast<unsigned int>(cost);
  const std::string format =
      palaceCell(m_common, kCommonTable, enough ? kConfirmRow : kShortRow, kTextColumn);
  const std::string text = screenkit::formatText(format, {cost}, kPalaceTextMax);
  m_pay =
      DialogUtil::showPayTipsDialog(text.c_str(), m_common, this, this, enough ? kConfirmTips : kShortTips);
  return true;
}

bool LordSceneBeautyDetail::itemAction(Component* component, Component* sender) {
  if (StudioWindow::itemAction(component, sender)) return true;
  auto* sprite = dynamic_cast<CSprite*>(component);
  auto* pay = dynamic_cast<PayStudioDialog*>(sender);
  if (!sprite || !pay) return false;
  const bool confirmed =
      pay->getScene() && pay->getScene()->GetID() == kConfirmScene && sprite->GetID() == kConfirmButton;
  if (pay == m_pay) m_pay = nullptr;
  if (confirmed && m_control) m_control->sendPickBeautyReq(true);
  pay->dispose();
  return true;
}

// ---- the palace --------------------------------------------------------------

LordScenePalace::LordScenePalace() {
  m_kit.observeModel<LordHaremModel>(this);
  m_kit.listenReconnection(this);
  if (CProject* p = m_kit.loadPackage(kPackage)) {
    setProject(p);
    loadMapScene(kScene);
  }
  setOpaque(true);  // its background fills the panel
  lazyInit();
  m_control.sendGetHaremInfoReq();
}

LordScenePalace::~LordScenePalace() {
  removeDetail();
  removeAll();
}

void LordScenePalace::lazyInit() {
  m_pick = screenkit::sceneSprite(this, kPickSprite);
  if (!m_pick) return;
  m_pick->registerItemActionCallback(this,
                                     static_cast<SEL_ComponentAction>(&LordScenePalace::onChooseBeautyClick));
  m_pick->setVisible(false);
}

void LordScenePalace::showNotify() { StudioWindow::showNotify(); }

void LordScenePalace::updateSelf(void* param) {
  auto* p = static_cast<ObserverParam*>(param);
  if (!p) return;
  if (const Harem::TBeautyInfo* beauty = noticeData<LordHaremModel::Beauty>(p))
    showBeautyDetail(*beauty);
  else if (p->id == LordHaremModel::HAREM_NOTIFY_NO_BEAUTY)
    showBeautyChoose();
}

void LordScenePalace::replaySuccess() { m_control.sendGetHaremInfoReq(); }

void LordScenePalace::removeDetail() {
  if (!m_detail) return;
  remove(m_detail);
  delete m_detail;
  m_detail = nullptr;
}

void LordScenePalace::showBeautyDetail(const Harem::TBeautyInfo& beauty) {
  if (m_pick) m_pick->setVisible(false);
  removeDetail();
  m_detail = LordSceneBeautyDetail::createByBeautyInfo(beauty);
  m_detail->setController(&m_control);
  m_detail->setPosition(0, 0);
  append(m_detail);
}

void LordScenePalace::showBeautyChoose() {
  GuideCenter* guide = GuideCenter::shareInstance();
  if (guide && !guide->hasGuided(GuideCenter::TRIGGER_GUIDE_LORD_PALACE)) {
    if (pve::StoryCenter* stories = pve::StoryCenter::shareInstance()) stories->playLordPalaceStroy();
    guide->onLordPalaceShowed();
  }
  if (m_pick) m_pick->setVisible(true);
  removeDetail();
}

bool LordScenePalace::onChooseBeautyClick(ZelNode*, ZelNode*) {
  screenkit::playPress();
  m_control.sendPickBeautyReq(false);
  return true;
}

}  // namespace zelframe

#include "client/Scene/Heros/HeroDetailScene.h"

#include <cctype>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/item/widget/TextItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "ZEL_Platform/platform/zelMilestones.h"
#include "base/system/zelSettings.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/Heros/HeroItem.h"
#include "client/Scene/Heros/model/HeroParam.h"
#include "client/Scene/MainScene/RootScene.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/HeroFactory.h"
#include "client/Scene/Util/ScreenKit.h"
#include "client/Scene/Util/Setting.h"
#include "client/Sound/SoundEngine.h"

namespace zelframe {

namespace herodetail {

// Table 0 of "Character.pakx": icon id in column 0, the detail picture in 3.
constexpr int kPictureTable = 0, kPictureKeyColumn = 0, kPictureColumn = 3;
constexpr unsigned kLevelColour = 0xFFFFF799, kWhite = 0xFFFFFFFF, kDestinyColour = 0xFF659F92;
constexpr int kDescriptionFont = 16, kDestinyFont = 20;
constexpr float kDescriptionAlpha = 0.58f;
const char* const kLevelSuffix = "级";
// The web screen's arguments for the history page.
constexpr int kPageTitle = 5, kPageReturn = 0;
constexpr int kAboveEverything = 0x7fffffff;
const char* const kHistorySetting = "hero.history_url";
const char* const kFallbackSetting = "hero.history_fallback_url";

HeroDetailScene::PageOpener& pageOpener() {
  static HeroDetailScene::PageOpener opener;
  return opener;
}

CAction* copyOf(CAction* frame, CSprite const* owner) {
  return frame && owner ? copyAction(frame, owner->getProject()) : nullptr;
}

StringItem* whiteText(CABase const* element, std::string const& text, unsigned colour) {
  return HeroFactory::makeSingleText(element, text.c_str(), (int)colour);
}

}  // namespace herodetail

using namespace herodetail;
using heroitem::kHerosPackage;

// ---- BaseInfo

BaseInfo::BaseInfo(THeroParam* hero) : m_hero(hero) {}

BaseInfo::~BaseInfo() {
  Component* owner = m_owner;
  auto drop = [owner](auto*& part) {
    if (!part) return;
    if (owner) owner->remove(part);
    delete part;
    part = nullptr;
  };
  drop(m_level);
  for (StringItem*& v : m_values) drop(v);
  drop(m_job);
  drop(m_quality);
  drop(m_rank);
}

void BaseInfo::setHeadBackBorder(CProject* package, CABase const* element, CSprite* border,
                                 THeroHeadParam const* head) {
  CABase* e = const_cast<CABase*>(element);
  if (!m_head && head && e) {
    auto* picture = TableDataSearcher::searchComponent<CAction>(package, kPictureTable, kPictureKeyColumn,
                                                                head->iconID, kPictureColumn, ATYPE_ACTION);
    if (picture) {
      m_head = copyAction(picture, package);
      m_head->setScaleCenter(0, 0);
      if (m_head->getWidth() > 0 && m_head->getHeight() > 0) {
        m_head->setScaleX((float)e->getWidth() / (float)m_head->getWidth());
        m_head->setScaleY((float)e->getHeight() / (float)m_head->getHeight());
      }
      if (m_owner) m_owner->addToRecycleList(m_head);
    }
  }
  if (!border || !head) return;
  const int frame = HeroFactory::getActionIndexOfHeadBorder(head->category, head->evolutionLevel > 0);
  if (frame != -1) border->SetSubIndex(frame);
  if (m_head && e) {
    m_head->setPosition(e->getX() - border->getX(), e->getY() - border->getY());
    border->setBackground(m_head);
  }
}

void BaseInfo::setJob(CABase const* element, CSprite* sprite, int profession) {
  CABase* e = const_cast<CABase*>(element);
  if (!m_job && sprite) {
    m_job = copyOf(HeroFactory::makeJobIcon(sprite, profession), sprite);
    if (m_job && m_owner) m_owner->append(m_job);
  }
  if (m_job && e) m_job->setPosition(e->getX(), e->getY());
}

void BaseInfo::setQuality(CABase const* frameElement, CABase const* badgeElement,
                          CSprite const* qualitySprite, CSprite const* rankSprite, bool showRank, int rank) {
  CABase* fe = const_cast<CABase*>(frameElement);
  CABase* be = const_cast<CABase*>(badgeElement);
  if (m_owner) removeAndDelete(m_owner, m_quality);
  if (qualitySprite && m_hero)
    m_quality =
        copyOf(HeroFactory::makeQualityIconBig(qualitySprite, m_hero->category, showRank), qualitySprite);
  if (m_quality && m_owner) {
    if (fe)
      m_quality->setPosition(fe->getX() + (fe->getWidth() - m_quality->getWidth()) / 2,
                             fe->getY() + (fe->getHeight() - m_quality->getHeight()) / 2);
    m_owner->append(m_quality);
  }
  if (m_owner) removeAndDelete(m_owner, m_rank);
  if (rankSprite && showRank && m_quality)
    m_rank = copyOf(HeroFactory::makeRankIcon(rankSprite, rank), rankSprite);
  if (m_rank && m_owner) {
    if (be) m_rank->setPosition(be->getX(), be->getY());
    m_owner->append(m_rank);
  }
}

void BaseInfo::setLevelString(CABase const* element) {
  if (!m_hero) return;
  CABase* e = const_cast<CABase*>(element);
  if (!m_level) {
    m_level = whiteText(element, "", kLevelColour);
    if (m_owner) m_owner->append(m_level);
  }
  m_level->setString((std::to_string(m_hero->level) + ZAduzev::G_CodeConverter::toGbk(kLevelSuffix)).c_str());
  if (e) m_level->setPosition(e->getX(), e->getY());
}

void BaseInfo::setBloodAttackDefence(CABase const* hpElement, CABase const* attackElement,
                                     CABase const* defenceElement) {
  if (!m_hero) return;
  const int values[3] = {m_hero->getHP(), m_hero->getAttack(), m_hero->getDefence()};
  CABase const* elements[3] = {hpElement, attackElement, defenceElement};
  for (int i = 0; i < 3; ++i) {
    if (m_owner) removeAndDelete(m_owner, m_values[i]);
    m_values[i] = whiteText(elements[i], std::to_string(values[i]), kWhite);
    if (m_owner) m_owner->append(m_values[i]);
  }
}

// ---- HeroDetailScene

void HeroDetailScene::setPageOpener(PageOpener opener) { pageOpener() = std::move(opener); }

HeroDetailScene::HeroDetailScene(SCENE_STATE state, THeroParam* hero) : BaseInfo(hero), m_state(state) {
  if (CProject* heros = m_kit.loadPackage(kHerosPackage)) setProject(heros);
  loadMapScene(kDetailScene);
  m_characters = m_kit.loadPackage(kCharacterPackage);
  m_owner = this;
  setModuleDialog(false);
  init();
}

HeroDetailScene::~HeroDetailScene() {
  removeAndDelete(this, m_description);
  removeAndDelete(this, m_infinity);
  removeAndDelete(this, m_exp);
  removeAndDelete(this, m_name);
  // The border shows the picture as its background; the picture goes with
  // the recycle list.
  if (CSprite* border = dynamic_cast<CSprite*>(element(1, kBorderSprite))) border->setBackground(nullptr);
}

CABase* HeroDetailScene::element(int layer, int id) { return heroitem::element(this, layer, id); }

void HeroDetailScene::init() {
  CScene* scene = getScene();
  if (CABase* close = scene ? scene->GetSprite(kCloseSprite) : nullptr) {
    close->setMapFireToAction(true);
    close->setActionListener(this);
  }
  if (CABase* history = scene ? scene->GetSprite(kHistorySprite) : nullptr)
    history->registerItemActionCallback(this,
                                        static_cast<SEL_ComponentAction>(&HeroDetailScene::goToHeroHistory));
  if (!m_hero) return;
  THeroHeadParam head;
  head.setValue(m_hero, nullptr);
  CSprite* border = dynamic_cast<CSprite*>(element(1, kBorderSprite));
  if (border) border->setFocusable(false);
  setHeadBackBorder(m_characters, element(0, 2), border, &head);
  setJob(element(0, 3), heroitem::sprite(this, kJobSprite), m_hero->profession);
  setQuality(element(0, 9), element(0, 11), packageSprite(m_characters, kQualitySprite),
             packageSprite(m_characters, kRankSprite), m_hero->rank > 0, m_hero->rank);
  if (m_state != SCENE_STATE_ATLAS) {
    setLevelString(element(0, 7));
    setExp(element(0, 8));
  }
  setName(element(0, kNameElement));
  setDescription(element(0, 0), m_hero->getHeroBrief());
  setInfinity(element(0, 10), m_hero->getInfinityInfo());
  setBloodAttackDefence(element(0, 4), element(0, 5), element(0, 6));
}

bool HeroDetailScene::itemAction(Component* source, Component*) {
  if (!source) return false;
  CABase* sprite = dynamic_cast<CABase*>(source);
  if (sprite && sprite->GetID() != kCloseSprite) return false;
  screenkit::playPress();
  if (StudioWindow* shown = dynamic_cast<StudioWindow*>(m_shownOn ? m_shownOn : getMotherWindow()))
    shown->setNeedShadow(false);
  dispose();
  return true;
}

namespace {

// A plain-text page of `utf8`, every byte past the letters and digits
// escaped.
std::string plainTextAddress(const std::string& utf8) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out = "data:text/plain;charset=utf-8,";
  for (unsigned char c : utf8) {
    if (std::isalnum(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

std::string HeroDetailScene::historyAddress() const {
  if (!m_hero) return Settings::get(kFallbackSetting);
  const std::string base = Settings::get(kHistorySetting);
  if (!base.empty()) return base + std::to_string(m_hero->heroID) + ".html";
  // No site of hero pages: the page tells what the hero's row holds.
  DBSearcher* db = DBSearcher::sharedInstance();
  const GameDBConfigProto::TGeneral* general = db ? db->searchHeroGeneral(m_hero->heroID) : nullptr;
  std::string name = general ? general->sName : m_hero->heroName;
  std::string text = ZAduzev::G_CodeConverter::toUtf8(name.c_str());
  if (general && !general->sDesc.empty())
    text += "\n\n" + ZAduzev::G_CodeConverter::toUtf8(general->sDesc.c_str());
  return plainTextAddress(text);
}

bool HeroDetailScene::goToHeroHistory(ZelNode*, ZelNode*) {
  screenkit::playPress();
  const std::string address = historyAddress();
  if (!address.empty() && pageOpener()) pageOpener()(address, kPageTitle, kPageReturn, true);
  return true;
}

void HeroDetailScene::setExp(CABase const* element) {
  CABase* e = const_cast<CABase*>(element);
  if (!m_exp) {
    m_exp = whiteText(element, "", kWhite);
    append(m_exp);
  }
  if (!m_hero) return;
  DBSearcher* db = DBSearcher::sharedInstance();
  GameDBConfigProto::TGeneralLvl* row = db ? db->searchHeroGeneralLvl(m_hero->level) : nullptr;
  if (!row) return;
  m_exp->setString(
      ("[" + std::to_string(m_hero->experience) + "/" + std::to_string(row->iExp) + "]").c_str());
  if (e) m_exp->setPosition(e->getX(), e->getY());
}

void HeroDetailScene::setName(CABase const* element) {
  if (m_name || !m_hero || !element) return;
  // A soul's record names no hero: the general it recruits is named.
  std::string name = m_hero->heroName;
  DBSearcher* db = DBSearcher::sharedInstance();
  if (name.empty() && db)
    if (const GameDBConfigProto::TGeneral* general = db->searchHeroGeneral(m_hero->heroID))
      name = general->sName;
  m_name = whiteText(element, name, kLevelColour);
  append(m_name);
}

namespace herodetail {
TextItem* makeTextArea(CABase const* element, int fontHeight, unsigned colour) {
  CABase* e = const_cast<CABase*>(element);
  auto* t = new TextItem();
  t->setCanScrollV(false);
  if (e) {
    t->setSize(e->getWidth(), e->getHeight());
    t->setPosition(e->getX(), e->getY());
  }
  t->setFontHeight(fontHeight);
  t->setTxtColor((int)colour);
  return t;
}
}  // namespace herodetail

void HeroDetailScene::setDescription(CABase const* element, std::string const& text) {
  if (m_description) return;
  m_description = makeTextArea(element, kDescriptionFont, kWhite);
  m_description->setString(text.c_str());
  m_description->setAlpha(kDescriptionAlpha);
  append(m_description);
}

void HeroDetailScene::setInfinity(CABase const* element, std::string const& text) {
  if (m_infinity) return;
  m_infinity = makeTextArea(element, kDestinyFont, kDestinyColour);
  m_infinity->setString(text.c_str(), true);
  append(m_infinity);
}

void HeroDetailScene::showOverRoot() {
  Component* parent = RootScene::isInitialized()
                          ? static_cast<Component*>(RootScene::shareRootScene())
                          : static_cast<Component*>(SystemManager::getSystemInstance());
  if (!parent) return;
  setPosition(parent->getX() + (parent->getWidth() - getWidth()) / 2,
              parent->getY() + (parent->getHeight() - getHeight()) / 2);
  if (StudioWindow* w = dynamic_cast<StudioWindow*>(parent)) w->setNeedShadow(true);
  m_shownOn = parent;
  setCloseOnBackKey(true);
  show(parent);
  zelReachMilestone("hero-detail");
}

}  // namespace zelframe

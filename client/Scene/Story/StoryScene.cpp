#include "client/Scene/Story/StoryScene.h"

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "base/util/zelLog.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Util/Setting.h"
#include "client/Sound/SoundEngine.h"

namespace zelframe {

namespace {

const char* const kStoryLog = "StoryScene";
const char* const kStoryCharacterPackage = "Character.pakx";
const char* const kStoryVoiceFolder = "Voice/";
// Character.pakx: the lords' table (key: icon id, value: action) and the
// heroes' (key: portrait id, value: action).
const int kStoryLordTable = 0;
const int kStoryLordActionColumn = 4;
const int kStoryHeroTable = 2;
const int kStoryHeroActionColumn = 5;
const int kStoryLayoutLayer = 0;
const int kStoryPortraitPriority = 1;
const int kStoryNamePriority = 2;

int storyInt(CTableData* t, int row, int col, int fallback) {
  CTableType* cell = t ? t->GetData(row, col) : nullptr;
  int v = fallback;
  if (!cell || !studioCellValue(cell, DTYPE_INT, v)) return fallback;
  return v;
}

std::string storyText(CTableData* t, int row, int col) {
  CTableType* cell = t ? t->GetData(row, col) : nullptr;
  std::string v;
  if (cell) studioCellValue(cell, DTYPE_STRING, v);
  return v;
}

const TLordParam* storyLordParam() {
  ModelManager* mm = ModelManager::existingInstance();
  LordModel* lord = mm ? mm->getLordModel() : nullptr;
  return lord ? &lord->getLordParam() : nullptr;
}

// The item's user ints style a text: font height, colour, stroke, bold.
void styleStoryText(StringItem* item, CABase* element) {
  item->setFontHeight(element->getUserDefinedInt(StoryScene::UI_FONT_HEIGHT));
  item->setFrontColor(element->getUserDefinedInt(StoryScene::UI_COLOUR));
  item->setStrokeEffect(element->getUserDefinedInt(StoryScene::UI_STROKE), StoryScene::kStrokeWidth);
  item->setFontBold(element->getUserDefinedInt(StoryScene::UI_BOLD) == 1);
}

}  // namespace

StoryScene::StoryScene(Component* parent, const char* packName)
    : m_packName(packName ? packName : ""), m_parentComponent(parent) {
  setShowPriority(kShowPriority);
  m_storyProject = m_kit.loadPackage(m_packName.c_str());
  m_characterProject = m_kit.loadPackage(kStoryCharacterPackage);
  if (m_storyProject) setProject(m_storyProject);
}

StoryScene::~StoryScene() {
  remvoveAllActions();
  if (m_parentComponent) m_parentComponent->remove(this);
  // The items and the portrait copy go before the packages they show.
  removeAll();
  delete m_portrait;
  delete m_nameItem;
  delete m_contentItem;
}

std::string StoryScene::voicePath(const std::string& value) {
  if (value.empty() || value[0] == '/' || value.find("..") != std::string::npos) return std::string();
  for (unsigned char c : value)
    if (c < 0x20 || c == '\\' || c == ':') return std::string();
  return kStoryVoiceFolder + value;
}

int StoryScene::getContentCount(int storyId) {
  if (storyId < 0) return 0;
  CTableData* t = TableDataSearcher::table(m_storyProject, storyId);
  return t ? t->GetRowCount() : 0;
}

bool StoryScene::initDisplay(int storyId, int row) {
  if (storyId < 0 || row < 0) return false;
  CTableData* table = TableDataSearcher::table(m_storyProject, storyId);
  // A package fills the gaps between its tables with empty ones.
  if (!table || table->GetRowCount() <= 0) {
    screenkit::toast("找不到相关剧情, storyId=" + std::to_string(storyId));
    return false;
  }
  if (storyId != m_currentStoryId) {
    m_currentStoryId = storyId;
    m_rowCount = table->GetRowCount();
  }
  if (row >= m_rowCount) return false;
  int sceneId = storyInt(table, row, COL_SCENE, -1);
  if (sceneId == -1) {
    screenkit::toast("找不到剧情所需要的场景, sceneId=-1");
    return false;
  }
  if (sceneId != m_loadedSceneId) {
    loadMapScene(sceneId);
    m_loadedSceneId = sceneId;
  }
  setHeroIcon(storyInt(table, row, COL_PORTRAIT, kNoPortrait), storyInt(table, row, COL_PORTRAIT_ITEM, -1));
  int portraitId = storyInt(table, row, COL_PORTRAIT, kNoPortrait);
  std::string name;
  if (portraitId == kLordPortrait) {
    if (const TLordParam* lord = storyLordParam()) name = lord->sName;
  } else {
    name = storyText(table, row, COL_NAME);
  }
  setHeroName(name, storyInt(table, row, COL_NAME_ITEM, -1));
  setContent(storyText(table, row, COL_TEXT), storyInt(table, row, COL_TEXT_ITEM, -1));
  playSound(storyText(table, row, COL_VOICE));
  m_nextRow = row + 1;
  return true;
}

void StoryScene::setHeroIcon(int portraitId, int element) {
  m_portraitId = portraitId;
  m_portraitElement = element;
  CABase* rect = element < 0 ? nullptr : getBaseInLayout(kStoryLayoutLayer, element);
  CAction* found = nullptr;
  if (portraitId >= kLordPortrait && rect) {
    if (portraitId == kLordPortrait) {
      const TLordParam* lord = storyLordParam();
      if (lord)
        found = TableDataSearcher::searchComponent<CAction>(
            m_characterProject, kStoryLordTable, 0, lord->iIconID, kStoryLordActionColumn, ATYPE_ACTION);
    } else {
      found = TableDataSearcher::searchComponent<CAction>(m_characterProject, kStoryHeroTable, 0, portraitId,
                                                          kStoryHeroActionColumn, ATYPE_ACTION);
    }
  }
  if (!found || found->getHeight() <= 0) {
    if (m_portrait) m_portrait->setVisible(false);
    return;
  }
  if (!m_portrait) {
    m_portrait = new CAction(m_characterProject);
    m_portrait->setFocusable(false);
    m_portrait->setShowPriority(kStoryPortraitPriority);
    append(m_portrait);
  }
  m_portrait->CopyFrom(found);
  m_portrait->setFocusable(false);
  m_portrait->setShowPriority(kStoryPortraitPriority);
  m_portrait->setScaleCenter(0, 0);
  float scale = static_cast<float>(rect->getHeight()) / static_cast<float>(found->getHeight());
  m_portrait->setScaleX(scale);
  m_portrait->setScaleY(scale);
  m_portrait->setSize(rect->getWidth(), rect->getHeight());
  m_portrait->setPosition(rect->getX(), rect->getY());
  m_portrait->setVisible(true);
}

void StoryScene::setHeroName(const std::string& name, int element) {
  CABase* rect = element < 0 ? nullptr : getBaseInLayout(kStoryLayoutLayer, element);
  if (!rect) {
    if (m_nameItem) m_nameItem->setVisible(false);
    return;
  }
  if (!m_nameItem) {
    m_nameItem = new StringItem(false);
    m_nameItem->setFocusable(false);
    m_nameItem->setMultiLine(false);
    m_nameItem->setClipRectSetting(false);
    m_nameItem->setShowPriority(kStoryNamePriority);
    append(m_nameItem);
  }
  styleStoryText(m_nameItem, rect);
  m_nameItem->setX(rect->getX());
  m_nameItem->setWidth(rect->getWidth());
  m_nameItem->setString(name.c_str());
  m_nameItem->setY(rect->getY() + (rect->getHeight() - m_nameItem->getHeight()) / 2);
  m_nameItem->setVisible(true);
}

void StoryScene::setContent(const std::string& text, int element) {
  CABase* rect = element < 0 ? nullptr : getBaseInLayout(kStoryLayoutLayer, element);
  if (!rect) {
    if (m_contentItem) m_contentItem->setVisible(false);
    return;
  }
  if (!m_contentItem) {
    m_contentItem = new StringItem(false);
    m_contentItem->setFrontColor(rect->getUserDefinedInt(UI_COLOUR));
    m_contentItem->setFocusable(false);
    m_contentItem->setMultiLine(true);
    m_contentItem->setClipRectSetting(false);
    append(m_contentItem);
  }
  m_contentItem->setFontHeight(rect->getUserDefinedInt(UI_FONT_HEIGHT));
  m_contentItem->setSize(rect->getWidth(), rect->getHeight());
  m_contentItem->setPosition(rect->getX(), rect->getY());
  m_contentItem->setFontBold(rect->getUserDefinedInt(UI_BOLD) == 1);
  m_contentItem->setStrokeEffect(rect->getUserDefinedInt(UI_STROKE), kStrokeWidth);
  m_contentItem->setString(matchContent(text).c_str());
  m_contentItem->setVisible(true);
}

void StoryScene::playSound(const std::string& voice) {
  if (voice.empty()) return;
  std::string path = voicePath(voice);
  if (path.empty()) {
    log(kStoryLog, "voice name outside the voice folder dropped");
    return;
  }
  PLAY_EFFECT(path.c_str());
}

void StoryScene::setShouldShowNextContentCallback(ZelObject* target, SEL_ShouldShowNextContent callback,
                                                  void* userData) {
  m_nextTarget = target;
  m_next = callback;
  m_nextData = userData;
}

void StoryScene::setShouldShowNextContentCallback(NextContent next) { m_nextFunction = std::move(next); }

void StoryScene::setOnStoryEndCallback(ZelObject* target, SEL_OnStoryEnd callback, void* userData) {
  m_endTarget = target;
  m_end = callback;
  m_endData = userData;
}

bool StoryScene::touchEventUp(int x, int y) {
  if (StudioWindow::touchEventUp(x, y)) return true;
  if (!m_parentComponent) return true;
  if (m_nextTarget && m_next) {
    if (!(m_nextTarget->*m_next)(this, -1, m_nextRow, m_nextData)) return true;
  } else if (m_nextFunction) {
    if (!m_nextFunction(m_currentStoryId, m_nextRow)) return true;
  }
  if (!m_parentComponent) return true;
  if (m_nextRow < m_rowCount && initDisplay(m_currentStoryId, m_nextRow)) {
    m_parentComponent->addToFreshRect(0, 0, m_parentComponent->getWidth(), m_parentComponent->getHeight());
    return true;
  }
  endStory();
  return true;
}

void StoryScene::endStory() {
  if (m_endTarget && m_end) {
    ZelObject* target = m_endTarget;
    SEL_OnStoryEnd end = m_end;
    m_endTarget = nullptr;
    m_end = nullptr;
    (target->*end)(this, -1, m_endData);
  }
  Component* parent = m_parentComponent;
  m_parentComponent = nullptr;
  if (parent) {
    parent->remove(this);
    parent->addToFreshRect(0, 0, parent->getWidth(), parent->getHeight());
  }
  SystemManager::deleteGC(this);
}

}  // namespace zelframe

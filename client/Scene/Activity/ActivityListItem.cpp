#include "client/Scene/Activity/ActivityListItem.h"

#include <vector>

#include "ZEL_Framework/framework/item/widget/ImageView.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CResFile.h"
#include "ZEL_Framework/framework/studio/CScene.h"
#include "ZEL_Platform/platform/FileUtil.h"
#include "client/Scene/Util/ComponentUtil.h"

namespace zelframe {

namespace {

const int kActivityTitleAlign = 1;

}  // namespace

ActivityListItem::ActivityListItem(bool) {
  CProject* p = m_kit.loadPackage(kPackage);
  setProject(p);
  m_inner = new StudioWindow();
  m_inner->setProject(p);
  m_inner->loadMapScene(kScene);
}

ActivityListItem::~ActivityListItem() {
  removeAll();
  for (Component* c : std::vector<Component*>{m_title, m_description, m_picture, m_jump, m_bgTop, m_bgMiddle,
                                              m_bgBottom, m_stateExpanded, m_foldBar, m_stateFolded})
    delete c;
  delete m_pictureFile;
  delete m_inner;
}

void ActivityListItem::setEventCallback(Component* target, EventCallback callback) {
  m_target = target;
  m_callback = callback;
}

void ActivityListItem::appendOnce(Component* c) {
  if (c && getComponentIndexOf(c) < 0) append(c);
}

CSprite* ActivityListItem::copyTemplate(CABase* source) {
  if (!source) return nullptr;
  auto* copy = new CSprite(getProject());
  copy->CopyFrom(source);
  return copy;
}

void ActivityListItem::styleFrom(StringItem* label, CABase* place) {
  if (!place) return;
  const int font = place->getUserDefinedInt(kFontUser);
  if (font > 0) label->setFontHeight(font);
  label->setFrontColor(place->getUserDefinedInt(kColourUser));
  label->setStrokeEffect(place->getUserDefinedInt(kStrokeUser), kStrokeWidth);
  label->setFontBold(place->getUserDefinedInt(kBoldUser) == 1);
  label->setWidth(place->getWidth());
}

bool ActivityListItem::showsPicture() const {
  return m_picture && const_cast<ActivityListItem*>(this)->getComponentIndexOf(m_picture) >= 0;
}

bool ActivityListItem::showsJumpButton() const {
  return m_jump && m_jump->isVisible() &&
         const_cast<ActivityListItem*>(this)->getComponentIndexOf(m_jump) >= 0;
}

void ActivityListItem::resetLayout(const ActivityInfo& info) {
  removeAll();
  m_cursor = 0;
  m_info = info;
  if (!m_expanded) {
    setExpendedTitle(m_info.title.c_str());
    return;
  }
  m_tag = m_info.activityId;
  setBg();
  setTitle(m_info.title.c_str());
  setPicture(m_info.pictureFilePath.c_str());
  setDescription(m_info.description.c_str());
  setSpriteJumpVisible(m_info.activityType != ACTIVITY_JUMP_NONE);
  updateBgLayout();
}

void ActivityListItem::setBg() {
  CProject* p = getProject();
  if (!m_bgTop && (m_bgTop = copyPackageSprite(p, kBgTopSprite)))
    m_bgTop->registerItemActionCallback(
        this, static_cast<SEL_ComponentAction>(&ActivityListItem::onFolderCallback));
  if (!m_bgMiddle && (m_bgMiddle = copyPackageSprite(p, kBgMiddleSprite))) m_bgMiddle->setFocusable(false);
  if (!m_bgBottom && (m_bgBottom = copyPackageSprite(p, kBgBottomSprite))) m_bgBottom->setFocusable(false);
  appendOnce(m_bgTop);
  appendOnce(m_bgMiddle);
  appendOnce(m_bgBottom);
  CScene* scene = m_inner->getScene();
  CABase* state = scene ? scene->GetSprite(kStateSprite) : nullptr;
  if (!m_stateExpanded && (m_stateExpanded = copyTemplate(state))) m_stateExpanded->setFocusable(false);
  if (m_stateExpanded && state) {
    m_stateExpanded->SetSubIndex(kStateExpanded);
    m_stateExpanded->setPosition(state->getX(), state->getY());
    appendOnce(m_stateExpanded);
  }
}

void ActivityListItem::setTitle(const char* title) {
  CABase* place = m_inner->getBaseInLayout(0, kTitleItem);
  if (!m_title) {
    m_title = new StringItem(false);
    m_title->setFocusable(false);
    m_title->setMultiLine(false);
    m_title->setSupportRichTxt(true);
    m_title->setAlign(kActivityTitleAlign);
    m_title->setClipRectSetting(false);
    styleFrom(m_title, place);
  }
  m_title->setString(title ? title : "");
  if (place) m_title->setPosition(place->getX(), place->getY());
  appendOnce(m_title);
}

void ActivityListItem::setPicture(const char* path) {
  CABase* place = m_inner->getBaseInLayout(0, kPictureItem);
  m_cursor = place ? place->getY() : m_cursor;
  if (!path || !*path) {
    if (m_picture) remove(m_picture);
    return;
  }
  // Unfolding again shows the picture already read, not a new decode.
  if (m_picture && m_pictureFile && m_picturePath == path) {
    if (place) m_picture->setPosition(place->getX(), place->getY());
    appendOnce(m_picture);
    m_cursor += m_picture->getHeight();
    return;
  }
  std::vector<char> bytes;
  if (!FileUtil::getContentsOfFile(path, bytes)) return;
  m_picturePath = path;
  auto* file = new CResFile(nullptr, 0);
  file->setNormalized(true);
  file->SetFileData(bytes);
  if (!m_picture) {
    m_picture = new ImageView(file);
    m_picture->setFocusable(false);
  } else {
    m_picture->InitImage(file);
  }
  delete m_pictureFile;
  m_pictureFile = file;
  if (place) m_picture->setPosition(place->getX(), place->getY());
  appendOnce(m_picture);
  m_cursor += m_picture->getHeight();
}

void ActivityListItem::setDescription(const char* text) {
  if (!m_expanded) return;
  CABase* place = m_inner->getBaseInLayout(0, kDescriptionItem);
  if (!m_description) {
    m_description = new StringItem(false);
    m_description->setFontHeight(kDescriptionFont);
    m_description->setFocusable(false);
    m_description->setMultiLine(true);
    m_description->setSupportRichTxt(true);
    styleFrom(m_description, place);
  }
  m_description->setString(text ? text : "");
  m_description->setPosition(place ? place->getX() : 0, m_cursor);
  appendOnce(m_description);
  m_cursor += m_description->getHeight();
}

void ActivityListItem::setSpriteJumpVisible(bool visible) {
  if (!m_expanded || (!m_jump && !visible)) return;
  CABase* button = m_inner->getBaseInLayout(kJumpLayer, kJumpItem);
  m_cursor += kJumpGap;
  if (!m_jump && (m_jump = copyTemplate(button)))
    m_jump->registerItemActionCallback(this,
                                       static_cast<SEL_ComponentAction>(&ActivityListItem::onJumpCallback));
  if (!m_jump) return;
  m_jump->setVisible(visible);
  m_jump->setPosition(button ? button->getX() : 0, m_cursor);
  appendOnce(m_jump);
  m_cursor += m_jump->getHeight();
}

void ActivityListItem::updateBgLayout() {
  if (!m_bgTop || !m_bgMiddle || !m_bgBottom) return;
  const int innerWidth = m_inner->getWidth();
  const int x = (innerWidth - m_bgTop->getWidth()) / 2;
  m_bgTop->setPosition(x, 0);
  m_bgTop->setScaleY(1);
  CABase* place = m_inner->getBaseInLayout(0, kPictureItem);
  const int pictureTop = place ? place->getY() : m_bgTop->getHeight();
  if (m_cursor - pictureTop >= 1 && m_bgMiddle->getHeight() > 0) {
    m_bgMiddle->setVisible(true);
    m_bgMiddle->setPosition(x, pictureTop);
    m_bgMiddle->setScaleCenter(0, 0);
    m_bgMiddle->setScaleY(float(m_cursor - m_bgTop->getHeight()) / float(m_bgMiddle->getHeight()));
    m_bgBottom->setPosition(x, m_cursor);
  } else {
    m_bgMiddle->setVisible(false);
    m_bgBottom->setPosition(x, m_bgTop->getHeight());
  }
  m_bgBottom->setScaleY(1);
  setSize(innerWidth, m_cursor + m_bgBottom->getHeight());
}

void ActivityListItem::setExpendedTitle(const char* title) {
  CABase* bar = m_inner->getBaseInChipSet(kFoldBarChipSet, kFoldBarChip);
  setSize(m_inner->getWidth(), bar ? bar->getHeight() : 0);
  if (!m_foldBar && (m_foldBar = copyTemplate(bar)))
    m_foldBar->registerItemActionCallback(
        this, static_cast<SEL_ComponentAction>(&ActivityListItem::onExpendCallback));
  if (m_foldBar) {
    m_foldBar->setPosition((getWidth() - m_foldBar->getWidth()) / 2, 0);
    appendOnce(m_foldBar);
  }
  setTitle(title);
  CScene* scene = m_inner->getScene();
  CABase* state = scene ? scene->GetSprite(kStateSprite) : nullptr;
  if (!m_stateFolded && (m_stateFolded = copyTemplate(state))) m_stateFolded->setFocusable(false);
  if (m_stateFolded && state) {
    m_stateFolded->SetSubIndex(kStateFolded);
    m_stateFolded->setPosition(state->getX(), state->getY());
    appendOnce(m_stateFolded);
  }
}

bool ActivityListItem::flip(eActivityListItemEvent event) {
  if (!m_target || !m_callback) return true;
  m_expanded = !m_expanded;
  resetLayout(m_info);
  (m_target->*m_callback)(event, m_tag);
  return true;
}

bool ActivityListItem::onExpendCallback(ZelNode*, ZelNode*) { return flip(ACTIVITY_ITEM_EXPAND); }

bool ActivityListItem::onFolderCallback(ZelNode*, ZelNode*) { return flip(ACTIVITY_ITEM_FOLD); }

bool ActivityListItem::onJumpCallback(ZelNode*, ZelNode*) {
  if (m_target && m_callback) (m_target->*m_callback)(ACTIVITY_ITEM_JUMP, m_tag);
  return true;
}

}  // namespace zelframe

#include "client/Scene/Friend/FriendIcon.h"

#include <functional>

#include "ZEL_Framework/framework/item/widget/ImageView.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CResFile.h"
#include "base/system/zelReplyLimit.h"
#include "client/Scene/Util/ComponentUtil.h"

namespace zelframe {

namespace {
const char* const kFriendIconPackage = "Friend.pakx";
const char* const kFriendIconCommon = "CommonScene.pakx";
const char* const kFriendIconCharacters = "Character.pakx";
}  // namespace

FriendIcon::FriendIcon() {
  m_friend = m_kit.loadPackage(kFriendIconPackage);
  m_common = m_kit.loadPackage(kFriendIconCommon);
  m_characters = m_kit.loadPackage(kFriendIconCharacters);
}

FriendIcon::~FriendIcon() { removeAndDelete(this, m_newMark); }

uint64_t FriendIcon::pictureLimit() { return replyLimitSetting(kPictureLimitSetting, kDefaultPictureBytes); }

unsigned FriendIcon::pictureKey(const std::string& url) {
  const size_t h = std::hash<std::string>()(url);
  return static_cast<unsigned>(h ^ (h >> 32));
}

void FriendIcon::setParams(StudioWindow* window, orect iconArea, orect, orect referenceArea, bool flag,
                           const FriendHeadParam* param) {
  if (!param) return;
  CSprite* panel = packageSprite(m_characters, kLevelPanelSprite);
  if (param->useNetImage) {
    auto* file =
        m_common ? dynamic_cast<CResFile*>(m_common->GetObject(kWaitingPictureFile, ATYPE_FILE)) : nullptr;
    m_picture = new NetImageView(file);
    m_picture->setKey(pictureKey(param->headUrl));
    m_picture->setMaxBytes(pictureLimit());
    m_picture->setSize(iconArea.getw() - kNetInset, iconArea.geth() - kNetInset);
    m_picture->setFocusable(false);
    m_picture->initImage(param->headUrl, false);
    if (m_picture->getUrl().empty() && file) m_picture->InitImage(file);
    m_picture->setSize(iconArea.getw() - kNetInset, iconArea.geth() - kNetInset);
    append(m_picture);
    addToRecycleList(m_picture);
    THeroHeadParam frameOnly = param->head;
    frameOnly.iconID = -2;
    frameOnly.mask = false;
    set(window, iconArea, panel, flag, &frameOnly, kDefaultInset, kDefaultInset);
    if (CAction* frame = getBorder())
      m_picture->setPosition(frame->getX() + (frame->getWidth() - m_picture->getWidth()) / 2,
                             frame->getY() + (frame->getHeight() - m_picture->getHeight()) / 2);
  } else {
    set(window, iconArea, panel, flag, &param->head, kDefaultInset, kDefaultInset);
  }
  if (param->showNew) setNewIcon(packageSprite(m_friend, kNewMarkSprite), iconArea, referenceArea);
}

void FriendIcon::setNewIcon(CSprite* mark, orect iconArea, orect referenceArea) {
  removeAndDelete(this, m_newMark);
  if (!mark) return;
  m_newMark = copyPackageSprite(m_friend, kNewMarkSprite);
  if (!m_newMark) return;
  m_newMark->setFocusable(false);
  append(m_newMark);
  const int d = referenceArea.ibx - iconArea.ibx;
  CAction* frame = getBorder();
  const int right = frame ? frame->getX() + frame->getWidth() : iconArea.getw();
  const int bottom = frame ? frame->getY() + frame->getHeight() : iconArea.geth();
  m_newMark->setPosition(right - m_newMark->getWidth() + d, bottom - m_newMark->getHeight() + d);
}

}  // namespace zelframe

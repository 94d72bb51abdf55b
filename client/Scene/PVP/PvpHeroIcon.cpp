#include "client/Scene/PVP/PvpHeroIcon.h"

#include <algorithm>

#include "ZEL_Framework/framework/item/widget/ImageText.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "client/Scene/PVP/LadderUi.h"
#include "client/Scene/Util/ComponentUtil.h"

namespace zelframe {

namespace {
const char* const kLevelGlyphs = "0123456789x";
constexpr int kTopQuality = 3, kFirstDigitSprite = 23, kOtherDigitSprite = 0;
}  // namespace

PvpHeroIcon::PvpHeroIcon(const char* name, int iconId, int quality, int level, int lordRank)
    : AbstractIcon(name, iconId, quality, level, lordRank) {
  m_heads = m_kit.loadPackage(ladderui::kCharacterPackage);
  m_pvp = m_kit.loadPackage(ladderui::kPvpPackage);
}

PvpHeroIcon::~PvpHeroIcon() {
  removeAndDelete(this, m_container);  // the level text goes with it
}

int PvpHeroIcon::levelDigitSprite(int quality) {
  return quality >= 0 && quality <= kTopQuality ? kFirstDigitSprite - quality : kOtherDigitSprite;
}

void PvpHeroIcon::init(const orect& rect, int) {
  setSize(rect.getw(), rect.geth());
  removeAndDelete(this, m_container);
  m_levelText = nullptr;
  CAction* head = searchTableByColumn(m_heads, kHeadTable, m_iconId, kHeadKeyColumn, kHeadValueColumn);
  CAction* frame = searchTableByColumn(m_pvp, kFrameTable, m_quality, kQualityColumn, kActionColumn);
  CAction* badge = searchTableByColumn(m_pvp, kBadgeTable, m_quality, kQualityColumn, kActionColumn);
  if (!head || !frame || !badge) {
    delete head;
    delete frame;
    delete badge;
    return;
  }
  // The parts are laid out at the frame's size (at least the slot's) and
  // drawn scaled down into the slot when the frame is the larger; the head
  // goes over the frame, so that a frame drawn as a plain square shows as
  // the ring around it.
  const int w = std::max(rect.getw(), frame->getWidth()), h = std::max(rect.geth(), frame->getHeight());
  const float scale = std::min(1.0f, std::min(static_cast<float>(rect.getw()) / static_cast<float>(w),
                                              static_cast<float>(rect.geth()) / static_cast<float>(h)));
  m_container = new Component();
  m_container->initBound((rect.getw() - static_cast<int>(static_cast<float>(w) * scale)) / 2,
                         (rect.geth() - static_cast<int>(static_cast<float>(h) * scale)) / 2, w, h);
  m_container->setFocusable(false);
  if (scale < 1.0f) {
    m_container->setScaleCenter(0, 0);
    m_container->setScale(scale);
  }
  centreIn(frame, w, h);
  centreIn(head, w, h);
  badge->setPosition(0, 0);
  for (CAction* a : {frame, head, badge}) {
    a->setFocusable(false);
    m_container->append(a);
    m_container->addToRecycleList(a);
  }
  append(m_container);
  if (m_level == kNoLevel)
    badge->setVisible(false);
  else
    setLevel(m_heads, badge, m_level, badge->getWidth());
}

void PvpHeroIcon::setLevel(CProject* project, Component* badge, int level, int width) {
  if (!m_container || !badge) return;
  if (!m_levelText) {
    CSprite* glyphs = packageSprite(project, levelDigitSprite(m_quality));
    if (!glyphs) return;
    m_levelText = new ImageText(kLevelGlyphs, glyphs);
    m_levelText->setAlign(ImageText::ALIGN_CENTER);
    m_levelText->setString("00");
    m_levelText->setFocusable(false);
    m_container->append(m_levelText);
    m_container->addToRecycleList(m_levelText);
  }
  m_levelText->setString(std::to_string(level).c_str());
  m_levelText->setWidth(width);
  m_levelText->setPosition(badge->getX() + (badge->getWidth() - m_levelText->getWidth()) / 2,
                           badge->getY() + (badge->getHeight() - m_levelText->getHeight()) / 2);
}

HeadItemFactory::HeadItemFactory() { m_heads = m_kit.loadPackage(ladderui::kCharacterPackage); }

HeadItemFactory::~HeadItemFactory() = default;

CAction* HeadItemFactory::createOpponentNobodyHead(CAction* from) {
  return from ? copyAction(from, from->getProject()) : nullptr;
}

CAction* HeadItemFactory::createMeLeaderHead(int iconId) {
  return AbstractIcon::searchTableByColumn(m_heads, kHeadTable, iconId, kKeyColumn, kOwnColumn);
}

CAction* HeadItemFactory::updateOpponentLeaderHead(int iconId) {
  return AbstractIcon::searchTableByColumn(m_heads, kHeadTable, iconId, kKeyColumn, kOpponentColumn);
}

}  // namespace zelframe

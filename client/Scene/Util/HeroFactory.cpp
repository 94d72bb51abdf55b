#include "client/Scene/Util/HeroFactory.h"

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/ImageNumber.h"

namespace zelframe {

namespace {

const int kTopFrame = 3;
const int kJobFrames[] = {1, 2, 3, 0};
const int kJobCount = 4;
const int kMaxRank = 9;
const size_t kCharBytes = 2;  // one character of the engine's text encoding

CAction* frameOf(CSprite const* sprite, int index) {
  if (!sprite || index < 0) return nullptr;
  return dynamic_cast<CAction*>(const_cast<CSprite*>(sprite)->GetAction(index));
}

CAction* qualityFrame(CSprite const* sprite, int quality, bool hasRank) {
  return frameOf(sprite, HeroFactory::getActionIndexOfHeadBorder(quality, hasRank));
}

}  // namespace

int HeroFactory::getActionIndexOfHeadBorder(int quality, bool hasRank) {
  const int step = iconQualityStep(quality, hasRank);
  return step < 0 ? -1 : kTopFrame - step;
}

CAction* HeroFactory::makeQualityIconSmall(CSprite const* s, int q, bool r) { return qualityFrame(s, q, r); }
CAction* HeroFactory::makeQualityIconBig(CSprite const* s, int q, bool r) { return qualityFrame(s, q, r); }
CAction* HeroFactory::makeHeadBorder(CSprite* s, int q, bool r) { return qualityFrame(s, q, r); }
CAction* HeroFactory::makeHeadBorderBig(CSprite* s, int q, bool r) { return qualityFrame(s, q, r); }
CAction* HeroFactory::makeHeadBorderBigLight(CSprite* s, int q, bool r) { return qualityFrame(s, q, r); }
CAction* HeroFactory::makeLevelPanel(CSprite* s, int q, bool r) { return qualityFrame(s, q, r); }

CSprite* HeroFactory::makeLeveNumberSprite(CProject* project, int quality, bool hasRank) {
  const int step = iconQualityStep(quality, hasRank);
  if (!project || step < 0) return nullptr;
  return packageSprite(project, digitSpriteObject(step));
}

CAction* HeroFactory::makeJobIcon(CSprite* sprite, int profession) {
  if (profession < 0 || profession >= kJobCount) return nullptr;
  return frameOf(sprite, kJobFrames[profession]);
}

CAction* HeroFactory::makeRankIcon(CSprite const* sprite, int rank) {
  if (rank < 1 || rank > kMaxRank) return nullptr;
  return frameOf(sprite, rank - 1);
}

StringItem* HeroFactory::makeSingleText(CABase const* element, char const* text, int colour) {
  CABase* e = const_cast<CABase*>(element);
  auto* s = new StringItem(false);
  s->initBound(0, 0, 0, 0);
  if (e) s->setFontHeight(e->getHeight());
  s->setFrontColor(colour);
  s->setFocusable(false);
  if (text) s->setString(text);
  if (e) s->setPosition(e->getX(), e->getY());
  return s;
}

StringItem* HeroFactory::makeSingleStrokeText(CABase const* element, char const* text, int colour,
                                              int strokeColour, int strokeWidth) {
  StringItem* s = makeSingleText(element, text, colour);
  s->setStrokeEffect(strokeColour, strokeWidth);
  return s;
}

std::vector<StringItem*> HeroFactory::makeNameVerticalShow(CABase const* element, std::string const& name,
                                                           int colour) {
  std::vector<StringItem*> texts;
  CABase* e = const_cast<CABase*>(element);
  for (size_t i = 0; i + kCharBytes <= name.size(); i += kCharBytes) {
    StringItem* s = makeSingleText(element, name.substr(i, kCharBytes).c_str(), colour);
    const int h = e ? e->getHeight() : 0;
    if (e) s->setPosition(e->getX(), e->getY() + int(texts.size()) * h);
    texts.push_back(s);
  }
  return texts;
}

ImageNumber* HeroFactory::makeImageLevel(CProject* project, int spriteId, int value) {
  auto* n = new ImageNumber();
  n->setNumberComp(value, project, spriteId, true);
  return n;
}

}  // namespace zelframe

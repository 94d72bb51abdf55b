#include "client/Scene/Equipment/EquipUi.h"

#include <algorithm>

#include "ZEL_Framework/framework/actions/ZCActionInterval.h"
#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CCombiner.h"
#include "ZEL_Framework/framework/studio/ZCStudioAction.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/Scene/Equipment/EquipModel.h"
#include "client/Scene/Icon/EquipIcon.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/Setting.h"
#include "client/Scene/Util/Toast.h"
#include "client/Sound/SoundEngine.h"

namespace zelframe {
namespace equipui {

const char* const kEquipmentPackage = "Equipment.pakx";
const char* const kActionsPackage = "Actions.pakx";

namespace {
const int kLayoutLayer = 0;
const int kSpriteLayer = 1;
const int kColourColumn = 1;
const int kOpaqueWhite = -1;
const int kTopQualityKey = 3;
const float kToastSeconds = 1.0f;
}  // namespace

orect layoutRect(StudioWindow* window, int id) {
  CABase* b = window ? window->getBaseInLayout(kLayoutLayer, id) : nullptr;
  if (!b) return orect();
  return orect(opoint(b->getX(), b->getY()), osize(b->getWidth(), b->getHeight()));
}

CSprite* sceneSprite(StudioWindow* window, int id) {
  return window ? dynamic_cast<CSprite*>(window->getBaseInLayout(kSpriteLayer, id)) : nullptr;
}

int tableColour(CProject* project, int row) {
  int colour = kOpaqueWhite;
  if (!TableDataSearcher::searchValue(project, kColourTable, row, kColourColumn, DTYPE_INT, colour))
    return kOpaqueWhite;
  return colour;
}

CSprite* copySprite(CProject* project, int id) { return EquipDebrisIcon::getCopySprite(id, project); }

CAction* copyFirstAction(CProject* project, int id) {
  CSprite* sprite = packageSprite(project, id);
  return sprite ? copyAction(sprite->GetAction(0), project) : nullptr;
}

StringItem* makeText(const std::string& gbkText, const orect& r, int fontHeight, int colour) {
  auto* s = new StringItem(false);
  s->setFontHeightZoom(fontHeight);
  s->setMultiLine(false);
  s->setFrontColor(colour);
  s->setString(gbkText.c_str());
  int w = StringItem::getGBKStringWidth(gbkText.c_str(), static_cast<unsigned>(std::max(fontHeight, 0)));
  s->setSize(std::max(w, r.getw()), std::max(fontHeight, r.geth()));
  s->setPosition(r.iax, r.iay);
  return s;
}

int qualityKey(int quality, int rank) { return std::min(quality + (rank > 0 ? 1 : 0), kTopQualityKey); }

int mainAttribute(const _TEquipmentPara& p) {
  if (p.equipType == 0) return p.equipAttack;
  if (p.equipType == 1) return p.equipDefense;
  return p.equipHP;
}

bool runCombiner(CProject* project, int id, Component* holder, Component& area,
                 std::initializer_list<NodeBinding> bindings, ZCFiniteTimeAction* end) {
  CCombiner* c = project ? dynamic_cast<CCombiner*>(project->GetObject(id, ATYPE_COMBINER)) : nullptr;
  ZCAction* tree = c && c->getBaseZCActionTree() ? c->getBaseZCActionTree()->getCopyChilds() : nullptr;
  if (!tree) {
    if (end) zcDiscardUnowned(end);
    return false;
  }
  Component* shown = c->getComponent();
  const int w = shown ? shown->getWidth() : 0, h = shown ? shown->getHeight() : 0;
  holder->setPosition((area.getWidth() - w) / 2, (area.getHeight() - h) / 2);
  for (const NodeBinding& b : bindings)
    if (auto* n = dynamic_cast<SuperZCAction*>(ZCAction::getSelectZCActionTree(tree, b.node)))
      n->setComponent(b.component, false);
  ZCFiniteTimeAction* built = zcKeepAs<ZCFiniteTimeAction>(tree->newZCActionFromChilds());
  zcDiscardUnowned(tree);
  if (!built) {
    if (end) zcDiscardUnowned(end);
    return false;
  }
  holder->runAction(end ? static_cast<ZCAction*>(ZCSequence::create(built, end, nullptr)) : built);
  return true;
}

std::string gbk(const std::string& utf8) { return ZAduzev::G_CodeConverter::toGbk(utf8); }

void playPress() { PLAY_EFFECT(Press_EFFECT); }

void toast(const std::string& utf8) { Toast::show(gbk(utf8), kToastSeconds, 0.0f); }

}  // namespace equipui
}  // namespace zelframe

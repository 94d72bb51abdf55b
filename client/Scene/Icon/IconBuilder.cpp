#include "client/Scene/Icon/IconBuilder.h"

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Equipment/EquipModel.h"
#include "client/Scene/Equipment/EquipUi.h"
#include "client/Scene/GroupScene/GroupItemModel.h"
#include "client/Scene/Heros/model/HeroParam.h"
#include "client/Scene/Skill/SkillModel.h"
#include "client/Scene/Icon/EquipIcon.h"
#include "client/Scene/Icon/HeroCardIcon.h"
#include "client/Scene/Icon/HeroIcon.h"

namespace zelframe {

HeroIcon* IconBuilder::createHeroIcon(StudioWindow* window, orect rect, GroupItemModel* slot, bool level) {
  if (!slot) return nullptr;
  THeroHeadParam head;
  head.iconID = slot->iconID;
  head.category = slot->category;
  head.evolutionLevel = slot->evolutionLevel;
  if (level) head.level = slot->level;
  auto* icon = new HeroIcon();
  icon->set(window, rect, false, &head);
  return icon;
}

HeroIcon* IconBuilder::createHeroIcon(StudioWindow* window, orect rect, THeroParam* hero) {
  if (!hero) return nullptr;
  THeroHeadParam head;
  head.setValue(hero, nullptr);
  auto* icon = new HeroIcon();
  icon->set(window, rect, false, &head);
  return icon;
}

HeroCardIcon* IconBuilder::createHeroCard(StudioWindow* window, StudioWindow* owner, orect,
                                          GroupItemModel* slot) {
  if (!slot) return nullptr;
  THeroHeadCardParam card;
  card.iconID = slot->iconID;
  card.level = slot->level;
  card.category = slot->category;
  card.evolutionLevel = slot->evolutionLevel;
  card.profession = slot->profession;
  card.blood = slot->HP;
  card.attack = slot->attack;
  card.defence = slot->defense;
  return new HeroCardIcon(window, owner, card);
}

EquipIcon* IconBuilder::createEquipIcon(orect rect, _TEquipmentPara* equip) {
  if (!equip) return nullptr;
  auto* icon =
      new EquipIcon("", equip->equipIconID, equip->quality, equip->equipLevel, equip->iEvolutionLevel);
  icon->init(&rect);
  return icon;
}

SkillIcon* IconBuilder::createSkillIcon(orect rect, _TSkillPara* skill) {
  if (!skill) return nullptr;
  auto* icon = new SkillIcon("", skill->skillIconID, skill->quality, skill->skillLevel, -1);
  icon->init(&rect);
  return icon;
}

Component* IconBuilder::createSimpleIcon(StudioWindow* window, orect rect, int id, int quality, int type,
                                         int count, int extra) {
  if (!window) return nullptr;
  Component* icon = nullptr;
  switch (type) {
    case kEquipment: {
      auto* e = new EquipIcon("", id, quality, -1, -1);
      e->init(&rect);
      icon = e;
      break;
    }
    case kHeroSoul:
    case kHero: {
      THeroHeadParam head;
      head.iconID = id;
      head.category = quality;
      if (type == kHero)
        head.level = 1;
      else
        head.soulCount = count;
      auto* h = new HeroIcon();
      h->set(window, rect, false, &head);
      icon = h;
      break;
    }
    case kEquipmentDebris: {
      auto* d = new EquipDebrisIcon();
      d->init(extra, count, rect);
      icon = d;
      break;
    }
    case kSkill: {
      auto* s = new SkillIcon("", id, quality, -1, -1);
      s->init(&rect);
      icon = s;
      break;
    }
    case kItem: {
      auto* i = new ItemIcon("", id, quality, -1, -1);
      i->init(&rect);
      i->setItemCount(&rect, count);
      icon = i;
      break;
    }
    case kCurrency: {
      auto* c = new CurrencyIcon("", id, quality, -1, -1);
      c->init(&rect);
      c->setItemCount(&rect, count);
      icon = c;
      break;
    }
    default: break;
  }
  if (!icon) return nullptr;
  icon->setPosition(rect.iax, rect.iay);
  window->append(icon);
  window->addToRecycleList(icon);
  return icon;
}

const char* IconBuilder::packageOf(int type) {
  switch (type) {
    case kEquipment:
    case kEquipmentDebris: return equipui::kEquipmentPackage;
    case kHeroSoul:
    case kHero: return kCharacterPackage;
    case kSkill: return kSkillPackage;
    case kItem:
    case kCurrency: return kShopPackage;
    default: return nullptr;
  }
}

}  // namespace zelframe

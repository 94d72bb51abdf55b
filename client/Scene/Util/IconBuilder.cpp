#include "client/Scene/Util/IconBuilder.h"

#include <map>

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/Util/AbstractIcon.h"

namespace zelframe {

namespace {
std::map<int, IconBuilder::KindFactory>& kinds() {
  static std::map<int, IconBuilder::KindFactory> k;
  return k;
}
}  // namespace

void IconBuilder::registerKind(int type, KindFactory factory) {
  if (factory)
    kinds()[type] = std::move(factory);
  else
    kinds().erase(type);
}

Component* IconBuilder::createSimpleIcon(StudioWindow* window, orect rect, int id, int quality, int type,
                                         int count, int extra) {
  if (!window) return nullptr;
  Component* icon = nullptr;
  switch (type) {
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
    default: {
      auto it = kinds().find(type);
      if (it != kinds().end()) icon = it->second(window, rect, id, quality, count, extra);
      break;
    }
  }
  if (!icon) return nullptr;
  icon->setPosition(rect.iax, rect.iay);
  window->append(icon);
  window->addToRecycleList(icon);
  return icon;
}

}  // namespace zelframe

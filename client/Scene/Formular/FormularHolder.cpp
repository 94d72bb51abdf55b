#include "client/Scene/Formular/FormularHolder.h"

#include "base/util/zelEnds.h"
#include "client/Scene/Formular/EquipFormular.h"
#include "client/Scene/Formular/HeroFormular.h"
#include "client/Scene/Formular/SkillFormular.h"

namespace zelframe {

namespace {
FormularHolder* g_formularHolder = nullptr;
}

FormularHolder* FormularHolder::shareInstance() {
  if (!g_formularHolder) {
    g_formularHolder = new FormularHolder();
    zelAddEnd(&FormularHolder::destroyInstance);
  }
  return g_formularHolder;
}

FormularHolder* FormularHolder::existingInstance() { return g_formularHolder; }

void FormularHolder::destroyInstance() {
  delete g_formularHolder;
  g_formularHolder = nullptr;
}

FormularHolder::FormularHolder()
    : m_hero(new HeroFormular()),
      m_heaven(new HeavenFormular()),
      m_equip(new EquipFormular()),
      m_skill(new SkillFormular()) {}

FormularHolder::~FormularHolder() {
  delete m_skill;
  delete m_equip;
  delete m_heaven;
  delete m_hero;
}

}  // namespace zelframe

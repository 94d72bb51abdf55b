// The one owner of the formula objects, made on first use and ended with
// the engine's other singletons.
#pragma once

namespace zelframe {

class EquipFormular;
class HeavenFormular;
class HeroFormular;
class SkillFormular;

class FormularHolder {
 public:
  static FormularHolder* shareInstance();
  // The holder if one exists; never makes it.
  static FormularHolder* existingInstance();
  static void destroyInstance();

  HeroFormular* getHeroFormular() const { return m_hero; }
  HeavenFormular* getHeavenFormular() const { return m_heaven; }
  EquipFormular* getEquipFormular() const { return m_equip; }
  SkillFormular* getSkillFormular() const { return m_skill; }

 private:
  FormularHolder();
  ~FormularHolder();
  FormularHolder(const FormularHolder&) = delete;
  FormularHolder& operator=(const FormularHolder&) = delete;

  HeroFormular* m_hero;
  HeavenFormular* m_heaven;
  EquipFormular* m_equip;
  SkillFormular* m_skill;
};

}  // namespace zelframe

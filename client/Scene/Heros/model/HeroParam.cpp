#include "client/Scene/Heros/model/HeroParam.h"

#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/Equipment/EquipModel.h"
#include "client/Scene/Formular/FormularHolder.h"
#include "client/Scene/Formular/HeroFormular.h"
#include "client/Scene/Heros/DestinyHelper.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "client/Scene/Skill/SkillModel.h"

namespace zelframe {

namespace {

using GameEnum::E_PROP_NAME;
namespace gs = GameSvrClientProto;

const char* const kActiveDestinyTag = "[meta fontColor=\"0xffffffff\"/]";
const char* const kInactiveDestinyTag = "[meta fontColor=\"0xff9e9e9e\"/]";

HeroFormular* heroFormular() { return FormularHolder::shareInstance()->getHeroFormular(); }

// The buffs of one stat, in the order the computation applies them.
struct StatBuffs {
  E_PROP_NAME base, rate, extra, finalRate;
};
const StatBuffs kAttackBuffs = {GameEnum::E_PROP_BASE_ATTACK, GameEnum::E_PROP_BASE_ATTACK_ADD,
                                GameEnum::E_PROP_EXTRA_ATTACK, GameEnum::E_PROP_FINAL_ATTACK_ADD};
const StatBuffs kDefenceBuffs = {GameEnum::E_PROP_BASE_DEFENSE, GameEnum::E_PROP_BASE_DEFENSE_ADD,
                                 GameEnum::E_PROP_EXTRA_DEFENSE, GameEnum::E_PROP_FINAL_DEFENSE_ADD};
const StatBuffs kHpBuffs = {GameEnum::E_PROP_BASE_HP, GameEnum::E_PROP_BASE_HP_ADD, GameEnum::E_PROP_EXTRA_HP,
                            GameEnum::E_PROP_FINAL_HP_ADD};

const gs::TUserBattle* formationEntry(int gHeroID) {
  HeroModel* model = HeroModel::sharedModel();
  if (!model) return nullptr;
  for (const gs::TUserBattle& b : model->getUserBattles())
    if (b.iUserHeroID == gHeroID) return &b;
  return nullptr;
}

const std::vector<int>& formationGenerals() {
  static const std::vector<int> none;
  HeroModel* model = HeroModel::sharedModel();
  return model ? model->getGroupHeros() : none;
}

void addServerValues(THeroParam& h, const gs::TGameHeroInfo* info) {
  if (!info) return;
  h.attack += float(info->iAttackValue);
  h.defence += float(info->iDefenseValue);
  h.hp += float(info->iLeadTroopsValue);
}

}  // namespace

const std::string& lordWearerName() {
  static const std::string name = ZAduzev::G_CodeConverter::toGbk("主公");
  return name;
}

float getBuffTotalValue(E_PROP_NAME property, const std::map<int32_t, std::vector<int32_t>>& buffs) {
  float sum = 0.0f;
  DBSearcher* db = DBSearcher::sharedInstance();
  for (const auto& group : buffs) {
    for (int id : group.second) {
      const GameDBConfigProto::TBuff* b = db->searchBuf(id);
      if (b && b->iProperty == property) sum += b->fValue;
    }
  }
  return sum;
}

void THeroParam::updateBaseInfo(const gs::TGameHeroInfo* info, const GameDBConfigProto::TGeneral* row) {
  if (!info || !row) return;
  gHeroID = info->iID;
  heroID = info->iHeroID;
  level = info->iLevel;
  rank = info->iEvolutionLevel;
  experience = info->iExperienceValue;
  evolution = info->iEvolution;

  // The row first: the formula scripts may look other rows up and the
  // searcher's cache may then drop this one.
  heroName = row->sName;
  category = row->iQuality;
  profession = row->iClass;
  destiny = row->sDestiny;
  iconID = row->iIcon;

  const auto& buffs = info->mapBuff;
  HeroFormular* f = heroFormular();
  f->init(gHeroID);
  baseAttack = f->getAttack();
  baseDefence = f->getDefence();
  baseHP = f->getHP();
  attack = baseAttack + getBuffTotalValue(kAttackBuffs.base, buffs);
  defence = baseDefence + getBuffTotalValue(kDefenceBuffs.base, buffs);
  hp = baseHP + getBuffTotalValue(kHpBuffs.base, buffs);

  const gs::TUserBattle* entry = formationEntry(gHeroID);
  if (entry) {
    battlePos = entry->stPos;
  } else {
    battlePos.nRow = -1;
    battlePos.nCol = -1;
  }
  if (entry && hasBattlePos()) {
    updateCarriage(info);
  } else {
    attack *= 1.0f + getBuffTotalValue(kAttackBuffs.rate, buffs);
    defence *= 1.0f + getBuffTotalValue(kDefenceBuffs.rate, buffs);
    hp *= 1.0f + getBuffTotalValue(kHpBuffs.rate, buffs);
    addServerValues(*this, info);
  }
  attack = (attack + getBuffTotalValue(kAttackBuffs.extra, buffs)) *
           (1.0f + getBuffTotalValue(kAttackBuffs.finalRate, buffs));
  defence = (defence + getBuffTotalValue(kDefenceBuffs.extra, buffs)) *
            (1.0f + getBuffTotalValue(kDefenceBuffs.finalRate, buffs));
  hp =
      (hp + getBuffTotalValue(kHpBuffs.extra, buffs)) * (1.0f + getBuffTotalValue(kHpBuffs.finalRate, buffs));
}

void THeroParam::updateCarriage(const gs::TGameHeroInfo* info) {
  const gs::TUserBattle* entry = info ? formationEntry(info->iID) : nullptr;
  if (!entry) {
    addServerValues(*this, info);
    return;
  }
  EquipModel* equips = EquipModel::sharedModel();
  SkillModel* skills = SkillModel::sharedModel();
  // The item lists are built on first use.
  if (equips) equips->getEquipParaInfoList();
  if (skills) skills->getSkillParaInfoList();
  auto equip = [&](int id) { return equips && id >= 1 ? equips->searchEquipParaById(id) : nullptr; };
  weaponInfo = equip(entry->iUserArmyID);
  armorInfo = equip(entry->iUserDefenceID);
  specialInfo = equip(entry->iUserSpecialID);
  skillInfo = skills && entry->iUserSkillID >= 1 ? skills->searchSkillParaById(entry->iUserSkillID) : nullptr;

  int weapon, armor, special, skill;
  wornIds(weapon, armor, special, skill);
  const HeroDestinyAdditional add =
      HeroFormular::getDestiny(heroID, formationGenerals(), weapon, armor, special, skill);
  const auto& buffs = info->mapBuff;
  attack *= 1.0f + add.attackAdd + getBuffTotalValue(kAttackBuffs.rate, buffs);
  defence *= 1.0f + add.defenceAdd + getBuffTotalValue(kDefenceBuffs.rate, buffs);
  hp *= 1.0f + add.hpAdd + getBuffTotalValue(kHpBuffs.rate, buffs);
  for (const _TEquipmentPara* e : {weaponInfo, armorInfo, specialInfo}) {
    if (!e) continue;
    attack += float(e->equipAttack);
    defence += float(e->equipDefense);
    hp += float(e->equipHP);
  }
  addServerValues(*this, info);
}

void THeroParam::wornIds(int& weapon, int& armor, int& special, int& skill) const {
  weapon = weaponInfo ? weaponInfo->equipId : -1;
  armor = armorInfo ? armorInfo->equipId : -1;
  special = specialInfo ? specialInfo->equipId : -1;
  skill = skillInfo ? skillInfo->skillId : -1;
}

void THeroParam::initLua() { heroFormular()->init(gHeroID); }
void THeroParam::initPreviewLua(const std::vector<int>& heroIds) {
  heroFormular()->initPreview(gHeroID, heroIds);
}
void THeroParam::clearLua() { heroFormular()->clear(); }

int THeroParam::getAttack() const { return formulaTrunc(attack); }
int THeroParam::getDefence() const { return formulaTrunc(defence); }
int THeroParam::getHP() const { return formulaTrunc(hp); }

int THeroParam::getAttackPreview() const {
  return formulaTrunc(heroFormular()->getAttackForPreview()) - formulaTrunc(baseAttack);
}
int THeroParam::getDefencePreview() const {
  return formulaTrunc(heroFormular()->getDefenceForPreview()) - formulaTrunc(baseDefence);
}
int THeroParam::getHPPreview() const {
  return formulaTrunc(heroFormular()->getBloodForPreview()) - formulaTrunc(baseHP);
}
int THeroParam::getRankPreview() const { return heroFormular()->getRankPreview(); }

bool THeroParam::canEvolution() const {
  HeroModel* model = HeroModel::sharedModel();
  if (!model) return false;
  for (const THeroParam* h : model->getHeroParamList())
    if (h && h->gHeroID != gHeroID && h->heroID == heroID) return true;
  return false;
}

std::string THeroParam::getHeroBrief() const {
  const GameDBConfigProto::TGeneral* row = DBSearcher::sharedInstance()->searchHeroGeneral(heroID);
  return row ? row->sDesc : std::string();
}

std::string THeroParam::getInfinityInfo() const {
  int weapon, armor, special, skill;
  wornIds(weapon, armor, special, skill);
  std::vector<HeroDestiny> list;
  HeroFormular::getDestiny(heroID, formationGenerals(), weapon, armor, special, skill, &list);
  std::string text;
  for (const HeroDestiny& d : list) {
    const char* tag = d.active ? kActiveDestinyTag : kInactiveDestinyTag;
    text += tag + d.name + ":" + tag + d.description + "\n";
  }
  return text;
}

void THeroParam::getInfinityForGroup(std::vector<HeroDestiny>* out) const {
  if (!out) return;
  int weapon, armor, special, skill;
  wornIds(weapon, armor, special, skill);
  std::vector<int> generals = formationGenerals();
  DestinyHelper::getDestiny(heroID, generals, weapon, armor, special, skill, true, out);
}

void TSoulParam::updateBaseInfo(const gs::TUserHeroSoul* soul, const GameDBConfigProto::TSoul* row,
                                const GameDBConfigProto::TGeneral* general) {
  if (soul) {
    soulID = soul->iSoulID;
    count = soul->iCount;
  }
  if (general) {
    profession = general->iClass;
    category = general->iQuality;
  }
  if (row) {
    tSoul = *row;
    heroID = row->iGeneral;
  }
}

void TSoulParam::initDetailInfo() {
  const GameDBConfigProto::TGeneral* g = DBSearcher::sharedInstance()->searchHeroGeneral(tSoul.iGeneral);
  if (!g) return;
  iconID = g->iIcon;
  attack = g->fAttack;
  defence = g->fDefense;
  hp = g->fHP;
}

void THeroHeadParam::setValue(const THeroParam* hero, const TSoulParam* soul) {
  if (hero) {
    iconID = hero->iconID;
    level = hero->level;
    category = hero->category;
    evolutionLevel = hero->rank;
  }
  if (!soul) return;
  if (const GameDBConfigProto::TGeneral* general =
          DBSearcher::sharedInstance()->searchHeroGeneral(soul->tSoul.iGeneral))
    iconID = general->iIcon;
  soulCount = soul->count;
  category = soul->category;
}

void THeroHeadCardParam::setValueWithHeroParam(const THeroParam* hero) {
  if (!hero) return;
  iconID = hero->iconID;
  category = hero->category;
  evolutionLevel = hero->rank;
  level = hero->level;
  profession = hero->profession;
  blood = hero->getHP();
  attack = hero->getAttack();
  defence = hero->getDefence();
  if (!hasPreview) return;
  evolutionLevelPreview = hero->getRankPreview();
  bloodPreview = hero->getHPPreview();
  attackPreview = hero->getAttackPreview();
  defencePreview = hero->getDefencePreview();
}

}  // namespace zelframe

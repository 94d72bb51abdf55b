#include "client/Scene/Heros/model/HeroModel.h"

#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Equipment/EquipModel.h"
#include "client/Scene/Formular/HeroFormular.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"
#include "client/Scene/Skill/SkillModel.h"

namespace zelframe {

namespace {

namespace gs = GameSvrClientProto;

// The hero model while the registry is still making it: the records it
// builds then look their formation up in it.
HeroModel* g_heroModelInMaking = nullptr;

Model* registryModel(ModelSlot slot) {
  ModelManager* mm = ModelManager::existingInstance();
  return mm ? mm->getModel(slot) : nullptr;
}

// The id a formation entry holds in the place of `kind`.
int* placeOf(gs::TUserBattle& b, HeroModel::CHANGE_TYPE kind) {
  switch (kind) {
    case HeroModel::CHANGE_WEAPON: return &b.iUserArmyID;
    case HeroModel::CHANGE_ARMOR: return &b.iUserDefenceID;
    case HeroModel::CHANGE_SPECIAL: return &b.iUserSpecialID;
    case HeroModel::CHANGE_SKILL: return &b.iUserSkillID;
    case HeroModel::CHANGE_HERO: return &b.iUserHeroID;
  }
  return nullptr;
}

// The class of a worn item, -1 (fits every hero) when it is unknown.
int itemClass(int id, HeroModel::CHANGE_TYPE kind) {
  if (kind == HeroModel::CHANGE_SKILL) {
    SkillModel* skills = SkillModel::sharedModel();
    if (skills) skills->getSkillParaInfoList();  // built on first use
    _TSkillPara* s = skills ? skills->searchSkillParaById(id) : nullptr;
    return s ? s->iClass : -1;
  }
  EquipModel* equips = EquipModel::sharedModel();
  if (equips) equips->getEquipParaInfoList();
  _TEquipmentPara* e = equips ? equips->searchEquipParaById(id) : nullptr;
  return e ? e->iClass : -1;
}

template <typename T>
void freeAll(std::vector<T*>& list) {
  for (T* p : list) delete p;
  list.clear();
}

}  // namespace

HeroModel::HeroModel() {
  DataCenter* dc = DataCenter::sharedDataCenter();
  dc->registerHeroDataListener(this);
  dc->registerGroupDataListener(this);
  m_battles = dc->groupDataSource.getData().vecGroupInfo;
  resetGroupHeros();
  g_heroModelInMaking = this;
  convertWyz2UiData(nullptr);
  g_heroModelInMaking = nullptr;
}

HeroModel::~HeroModel() {
  DataCenter* dc = DataCenter::sharedDataCenter();
  dc->unRegisterGroupDataListener(this);
  dc->unRegisterHeroDataListener(this);
  freeAll(m_heros);
  freeAll(m_retired);
}

HeroModel* HeroModel::sharedModel() {
  if (HeroModel* m = dynamic_cast<HeroModel*>(registryModel(kModelHero))) return m;
  return g_heroModelInMaking;
}

void HeroModel::updateSelf(void* param) {
  ObserverParam* p = static_cast<ObserverParam*>(param);
  DataCenter* dc = DataCenter::sharedDataCenter();
  if (p && p->self == &dc->groupDataSource) m_battles = dc->groupDataSource.getData().vecGroupInfo;
  resetGroupHeros();
  convertWyz2UiData(param);
  m_dataChanged = true;
  if (ModelManager* mm = ModelManager::existingInstance()) {
    if (LordModel* lord = mm->getLordModel()) lord->convertWyz2UiData(nullptr);
  }
  if (!m_heros.empty()) notifyObservers(param);
}

void HeroModel::freeRetired() {
  freeAll(m_retired);
  m_retired.swap(m_heros);
}

void* HeroModel::convertWyz2UiData(void*) {
  freeRetired();
  DBSearcher* db = DBSearcher::sharedInstance();
  for (const gs::TGameHeroInfo& info :
       DataCenter::sharedDataCenter()->heroDataSource.getData().vecGameHerosInfo) {
    const GameDBConfigProto::TGeneral* row = db->searchHeroGeneral(info.iHeroID);
    if (!row) continue;
    THeroParam* h = new THeroParam();
    m_heros.push_back(h);  // found by the wearer look-ups of this pass
    h->updateBaseInfo(&info, row);
  }
  return &m_heros;
}

THeroParam* HeroModel::getHeroParam(int gHeroID) {
  HeroModel* m = sharedModel();
  return m ? m->searchHeroById(gHeroID) : nullptr;
}

THeroParam* HeroModel::searchHeroById(int gHeroID) const {
  for (THeroParam* h : m_heros)
    if (h && h->gHeroID == gHeroID) return h;
  return nullptr;
}

gs::TUserBattle* HeroModel::findUserBattle(int id, CHANGE_TYPE kind) {
  for (gs::TUserBattle& b : m_battles) {
    int* place = placeOf(b, kind);
    if (!place) return nullptr;
    if (*place == id) return &b;
  }
  return nullptr;
}

void HeroModel::resetGroupHeros() {
  m_groupHeros.clear();
  HeroDataSource<HeroData>& heros = DataCenter::sharedDataCenter()->heroDataSource;
  for (const gs::TUserBattle& b : m_battles)
    if (const gs::TGameHeroInfo* h = heros.findHero(b.iUserHeroID)) m_groupHeros.push_back(h->iHeroID);
}

void HeroModel::updateHeroParamWithGHeroID(int gHeroID) {
  THeroParam* h = searchHeroById(gHeroID);
  const gs::TGameHeroInfo* info = DataCenter::sharedDataCenter()->heroDataSource.findHero(gHeroID);
  if (!h || !info) return;
  const GameDBConfigProto::TGeneral* row = DBSearcher::sharedInstance()->searchHeroGeneral(info->iHeroID);
  if (!row) return;
  const GameDBConfigProto::TGeneral general = *row;
  h->updateBaseInfo(info, &general);
}

bool HeroModel::change(int gHeroID, int id, CHANGE_TYPE kind) {
  if (kind == CHANGE_HERO) return false;
  THeroParam* hero = getHeroParam(gHeroID);
  const int cls = hero ? itemClass(id, kind) : -1;
  if (cls >= 0 && cls != hero->profession) return false;
  if (id >= 0) {
    if (gs::TUserBattle* other = findUserBattle(id, kind)) {
      *placeOf(*other, kind) = -1;
      updateHeroParamWithGHeroID(other->iUserHeroID);
    }
  }
  if (gs::TUserBattle* mine = findUserBattle(gHeroID, CHANGE_HERO)) {
    *placeOf(*mine, kind) = id;
    updateHeroParamWithGHeroID(gHeroID);
  }
  notifyObservers(nullptr);
  return true;
}

void HeroModel::changeHero(opoint cell, int oldGHeroID, int newGHeroID) {
  if (gs::TUserBattle* b = findUserBattle(oldGHeroID, CHANGE_HERO)) {
    b->iUserHeroID = newGHeroID;
  } else if (oldGHeroID == -1) {
    gs::TUserBattle b2;
    b2.stPos.nRow = int16_t(cell.ix);
    b2.stPos.nCol = int16_t(cell.iy);
    b2.iUserHeroID = newGHeroID;
    b2.iUserArmyID = b2.iUserDefenceID = b2.iUserSkillID = b2.iUserSpecialID = 0;
    m_battles.push_back(b2);
  }
  if (oldGHeroID < 0) {
    resetGroupHeros();
  } else {
    gs::TUserBattle* b = findUserBattle(newGHeroID, CHANGE_HERO);
    THeroParam* hero = getHeroParam(newGHeroID);
    if (b && hero) {
      for (CHANGE_TYPE kind : {CHANGE_WEAPON, CHANGE_ARMOR, CHANGE_SPECIAL, CHANGE_SKILL}) {
        int* place = placeOf(*b, kind);
        const int cls = itemClass(*place, kind);
        if (cls >= 0 && cls != hero->profession) *place = 0;
      }
    }
    resetGroupHeros();
    updateHeroParamWithGHeroID(oldGHeroID);
  }
  for (size_t i = 0; i < m_battles.size(); ++i) updateHeroParamWithGHeroID(m_battles[i].iUserHeroID);
  notifyObservers(nullptr);
}

void HeroModel::changeBattlePos(std::vector<gs::TUserBattle>& entries) {
  for (const gs::TUserBattle& e : entries) {
    if (gs::TUserBattle* mine = findUserBattle(e.iUserHeroID, CHANGE_HERO)) *mine = e;
  }
  for (const gs::TUserBattle& e : entries) updateHeroParamWithGHeroID(e.iUserHeroID);
  notifyObservers(nullptr);
}

bool HeroModel::hasDestiny(int generalId, int partner, int type) {
  DBSearcher* db = DBSearcher::sharedInstance();
  const GameDBConfigProto::TGeneral* general = db->searchHeroGeneral(generalId);
  if (!general) return false;
  const std::vector<int> ids = HeroFormular::destinyToIDs(general->sDestiny);
  HeroModel* model = sharedModel();
  static const std::vector<int> none;
  const std::vector<int>& formation = model ? model->getGroupHeros() : none;
  for (int id : ids) {
    const GameDBConfigProto::TDestiny* d = db->searcheDestiny(id);
    if (!d || d->iType != type) continue;
    if (type == E_DESTINY_TYPE_EQUIP && d->iEquip == partner) return true;
    if (type == E_DESTINY_TYPE_SKILL && d->iSkill == partner) return true;
    if (type != E_DESTINY_TYPE_GENERAL) continue;
    // Every general destiny naming the partner is looked at, not only the
    // first general destiny of the list.
    const std::vector<int> partners = HeroFormular::destinyToIDs(d->sGeneral);
    bool names = false;
    for (int p : partners) names = names || p == partner;
    if (names && HeroFormular::countContain(formation, partners, d->iGeneralNum)) return true;
  }
  return false;
}

bool HeroModel::entryWearer(const gs::TUserBattle& entry, const char** name, int* iconId) {
  if (entry.iUserHeroID == kLordHeroId) {
    ModelManager* mm = ModelManager::existingInstance();
    LordModel* lord = mm ? mm->getLordModel() : nullptr;
    *name = lordWearerName().c_str();
    *iconId = lord ? lord->getLordParam().iIconID : -1;
    return true;
  }
  const THeroParam* hero = getHeroParam(entry.iUserHeroID);
  const GameDBConfigProto::TGeneral* row =
      hero ? DBSearcher::sharedInstance()->searchHeroGeneral(hero->heroID) : nullptr;
  if (!row) return false;
  *name = row->sName.c_str();
  *iconId = row->iIcon;
  return true;
}

THeroParam HeroModel::searchHeroDetailById(const gs::TGameHeroInfo* info) {
  THeroParam h;
  if (!info) return h;
  const GameDBConfigProto::TGeneral* row = DBSearcher::sharedInstance()->searchHeroGeneral(info->iHeroID);
  if (!row) return h;
  const GameDBConfigProto::TGeneral general = *row;
  h.updateBaseInfo(info, &general);
  h.attack = general.fAttack;
  h.defence = general.fDefense;
  h.hp = general.fHP;
  return h;
}

SoulModel::SoulModel() {
  DataCenter::sharedDataCenter()->registerSoulDataListener(this);
  convertWyz2UiData(nullptr);
}

SoulModel::~SoulModel() {
  DataCenter::sharedDataCenter()->unRegisterSoulDataListener(this);
  freeAll(m_souls);
  freeAll(m_retired);
}

SoulModel* SoulModel::sharedModel() { return dynamic_cast<SoulModel*>(registryModel(kModelSoul)); }

void SoulModel::updateSelf(void* param) {
  convertWyz2UiData(param);
  m_dataChanged = true;
  if (!m_souls.empty()) notifyObservers(param);
}

void* SoulModel::convertWyz2UiData(void*) {
  freeAll(m_retired);
  m_retired.swap(m_souls);
  for (const gs::TUserHeroSoul& s : DataCenter::sharedDataCenter()->soulDataSource.getData().vecSoul) {
    TSoulParam detail = searchSoulDetailById(&s);
    if (detail.soulID != s.iSoulID || detail.tSoul.iID != s.iSoulID) continue;
    TSoulParam* p = new TSoulParam();
    p->updateBaseInfo(&s, &detail.tSoul, nullptr);
    p->profession = detail.profession;
    p->category = detail.category;
    m_souls.push_back(p);
  }
  return &m_souls;
}

TSoulParam* SoulModel::getSoulParam(int soulID) {
  SoulModel* m = sharedModel();
  if (!m) return nullptr;
  for (TSoulParam* s : m->m_souls)
    if (s && s->soulID == soulID) return s;
  return nullptr;
}

TSoulParam SoulModel::searchSoulDetailById(const gs::TUserHeroSoul* soul) {
  TSoulParam p;
  if (!soul) return p;
  DBSearcher* db = DBSearcher::sharedInstance();
  const GameDBConfigProto::TSoul* found = db->searchSoul(soul->iSoulID);
  if (!found) return p;
  const GameDBConfigProto::TSoul row = *found;
  const GameDBConfigProto::TGeneral* general = db->searchHeroGeneral(row.iGeneral);
  if (!general) return p;
  p.updateBaseInfo(soul, &row, general);
  p.iconID = general->iIcon;
  p.attack = general->fAttack;
  p.defence = general->fDefense;
  p.hp = general->fHP;
  return p;
}

}  // namespace zelframe

#include "client/Scene/Skill/SkillModel.h"

#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Formular/FormularHolder.h"
#include "client/Scene/Formular/SkillFormular.h"
#include "client/Scene/Heros/model/HeroModel.h"
#include "client/Scene/ModelManager/ModelManager.h"

namespace zelframe {

namespace {

namespace gs = GameSvrClientProto;

SkillFormular* skillFormular() { return FormularHolder::shareInstance()->getSkillFormular(); }

}  // namespace

void _TSkillPara::clear() {
  iId = -1;
  skillId = -1;
  isSelect = false;
  isChecked = false;
  isInclude = true;
  skillUser.clear();
  iSkillHeroID = -1;
  pWin = nullptr;
}

int _TSkillPara::getSwordPreview() const { return skillFormular()->getSkillSwordPreview(); }
int _TSkillPara::getLevelPreview() const { return skillFormular()->getSkillLevelPreview(); }

void _TSkillPara::initLua(int id) {
  skillFormular()->init(id);
  fSword = skillFormular()->getSkillSword();
}

bool SkillComparator1::operator()(const _TSkillPara* a, const _TSkillPara* b) const {
  if (a->quality != b->quality) return a->quality > b->quality;
  if (a->skillLevel != b->skillLevel) return a->skillLevel > b->skillLevel;
  return a->skillId > b->skillId;
}

bool SkillComparator2::operator()(const _TSkillPara* a, const _TSkillPara* b) const {
  if (a->quality != b->quality) return a->quality < b->quality;
  if (a->skillLevel != b->skillLevel) return a->skillLevel < b->skillLevel;
  return a->skillId < b->skillId;
}

SkillModel::SkillModel() { DataCenter::sharedDataCenter()->skillDataSource.addObserver(this); }

SkillModel::~SkillModel() {
  DataCenter::sharedDataCenter()->unRegisterSkillDataListner(this);
  clearSkillData();
  for (_TSkillPara* p : m_madeForScripts) delete p;
}

SkillModel* SkillModel::sharedModel() {
  ModelManager* mm = ModelManager::existingInstance();
  return mm ? dynamic_cast<SkillModel*>(mm->getSkillModel()) : nullptr;
}

void SkillModel::updateSelf(void* param) {
  convertWyz2UiData(param);
  ObserverParam* p = static_cast<ObserverParam*>(param);
  notifyObservers(p && p->id == kNotifyEvolved ? param : nullptr);
}

void* SkillModel::convertWyz2UiData(void*) {
  clearSkillData();
  // A copy: the formulas may read the source meanwhile.
  const std::vector<gs::TGameSkill> skills =
      DataCenter::sharedDataCenter()->skillDataSource.getData().vecSkillSimpleInfo;
  for (const gs::TGameSkill& s : skills)
    if (_TSkillPara* p = translateWyzData(&s)) m_skills.push_back(p);
  return &m_skills;
}

_TSkillPara* SkillModel::translateWyzData(const gs::TGameSkill* skill) {
  if (!skill) return nullptr;
  _TSkillPara* p = new _TSkillPara();
  p->iId = skill->iID;
  p->skillId = skill->iSkillID;
  p->skillLevel = skill->iLevel;
  p->iEvolution = skill->iEvolution;
  p->stBattlePos = skill->stBattlePos;
  p->initLua(p->iId);
  DBSearcher* db = DBSearcher::sharedInstance();
  const GameDBConfigProto::TSkill* row = db->searchSkill(p->skillId, p->skillLevel);
  if (!row) {
    delete p;
    return nullptr;
  }
  p->skillName = row->sName;
  p->sDesc = row->sDesc;
  p->iType = row->iType;
  p->iBuffID = row->iBuffID;
  p->skillIconID = row->iIcon;
  if (const GameDBConfigProto::TSkillItem* item = db->searchSkillItem(p->skillId)) {
    p->quality = item->iQuality;
    p->iClass = item->iClass;
  }
  searchSkillOwnerInfo(p);
  return p;
}

_TSkillPara* SkillModel::translateForScript(const gs::TGameSkill* skill) {
  _TSkillPara* p = translateWyzData(skill);
  if (p) m_madeForScripts.push_back(p);
  return p;
}

std::vector<_TSkillPara*>& SkillModel::getSkillParaInfoList() {
  if (m_skills.empty()) convertWyz2UiData(nullptr);
  return m_skills;
}

void SkillModel::clearSkillData() {
  for (_TSkillPara* p : m_skills) delete p;
  m_skills.clear();
}

_TSkillPara* SkillModel::searchSkillParaById(int iId) const {
  for (_TSkillPara* p : m_skills)
    if (p->iId == iId) return p;
  return nullptr;
}

bool SkillModel::containSkillBySkillID(int skillId) const {
  for (const _TSkillPara* p : m_skills)
    if (p->skillId == skillId) return true;
  return false;
}

void SkillModel::searchSkillOwnerInfo(_TSkillPara* para) {
  if (!para) return;
  const gs::TUserBattle* entry = nullptr;
  for (const gs::TUserBattle& b : DataCenter::sharedDataCenter()->groupDataSource.getData().vecGroupInfo) {
    if (b.stPos.nRow == para->stBattlePos.nRow && b.stPos.nCol == para->stBattlePos.nCol &&
        b.iUserSkillID == para->iId) {
      entry = &b;
      break;
    }
  }
  const char* name = nullptr;
  int icon = -1;
  if (!entry || !HeroModel::entryWearer(*entry, &name, &icon)) return;
  para->skillUser = name;
  para->iSkillHeroID = icon;
}

void SkillModel::updateSkillOwnerUserInfo() {
  for (_TSkillPara* p : m_skills)
    if (p->stBattlePos.nRow != -1 && p->stBattlePos.nCol != -1 && p->iSkillHeroID == -1)
      searchSkillOwnerInfo(p);
}

int SkillModel::searchSkillDetailById(_TSkillPara& para, int skillId, int level, int) {
  DBSearcher* db = DBSearcher::sharedInstance();
  const GameDBConfigProto::TSkill* found = db->searchSkill(skillId, level);
  if (!found) return 0;
  const GameDBConfigProto::TSkill row = *found;
  const GameDBConfigProto::TSkillItem* item = db->searchSkillItem(skillId);
  if (!item) return 0;
  para.skillLevel = level;
  para.skillName = row.sName;
  para.sDesc = row.sDesc;
  para.iType = row.iType;
  para.iBuffID = row.iBuffID;
  para.skillIconID = row.iIcon;
  para.fSword = formulaTrunc(row.fSword);
  para.quality = item->iQuality;
  para.iClass = item->iClass;
  return 1;
}

bool SkillModel::initPreviewLua(int iId, const _TSelectSkillInfo* selection) {
  return skillFormular()->initPreview(iId, selection);
}

}  // namespace zelframe

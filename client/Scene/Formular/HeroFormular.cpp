#include "client/Scene/Formular/HeroFormular.h"

#include <cstdlib>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/scheduler/ZCScriptSupport.h"
#include "ZEL_Platform/platform/zelFileSystem.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Formular/FormularUtil.h"

namespace zelframe {

namespace {

const char* const kTable = "HeroFormular";
const char* const kScriptFile = "Script/HeroFormular.lua";
const char kDestinySeparator = '|';

// Destiny kinds (TDestiny iType) and the buff properties they raise.
const int kDestinyFormation = 0;
const int kDestinyEquipment = 1;
const int kDestinySkill = 2;
const int kPropertyAttack = 1040001;
const int kPropertyDefence = 1040002;
const int kPropertyHP = 1040003;

// Walks the destiny ids of one kind; `isActive` tells whether a row holds.
template <typename F>
void walkDestinies(const std::vector<int>& ids, int kind, HeroDestinyAdditional& sum,
                   std::vector<HeroDestiny>* out, F&& isActive) {
  DBSearcher* db = DBSearcher::sharedInstance();
  for (int id : ids) {
    const GameDBConfigProto::TDestiny* row = db->searcheDestiny(id);
    if (!row || row->iType != kind) continue;
    HeroDestiny d;
    d.name = row->sName;
    d.description = row->sDesc;
    d.active = isActive(*row);
    if (d.active) {
      // Copied before the next look-up may drop the destiny row.
      const int buffId = row->iBuffID;
      if (const GameDBConfigProto::TBuff* buff = db->searchBuf(buffId)) {
        if (buff->iProperty == kPropertyAttack)
          sum.fAttack += buff->fValue;
        else if (buff->iProperty == kPropertyDefence)
          sum.fDefence += buff->fValue;
        else if (buff->iProperty == kPropertyHP)
          sum.fHP += buff->fValue;
      }
    }
    if (out) out->push_back(d);
  }
}

}  // namespace

std::string HeroFormular::defaultScriptPath() {
  std::string path = zelGetFlashResRoot();
  if (SystemManager* sys = SystemManager::getSystemInstance()) path += sys->getResPath();
  return path + kScriptFile;
}

HeroFormular::HeroFormular() { load(zcScriptEngine(), FormularUtil::defaultState(), defaultScriptPath()); }

HeroFormular::HeroFormular(ZCScriptEngineProtocol* engine, FormularScriptState* state,
                           const std::string& scriptPath) {
  load(engine, state, scriptPath);
}

void HeroFormular::load(ZCScriptEngineProtocol* engine, FormularScriptState* state,
                        const std::string& scriptPath) {
  m_state = state;
  if (!engine || !state || engine->executeScriptFile(scriptPath.c_str()) != 0) {
    m_state = nullptr;
    m_loaded = false;
    return;
  }
  m_loaded = true;
}

bool HeroFormular::init(int heroId) {
  bool ok = false;
  if (m_loaded) FormularUtil::call_table_func_va(m_state, kTable, "init", "i>b", heroId, &ok);
  return ok;
}

bool HeroFormular::initPreview(int heroId, const std::vector<int>& ids) {
  if (!init(heroId)) return false;
  m_useHeroList = ids;
  bool ok = false;
  FormularUtil::call_table_func_va(m_state, kTable, "initPreview", ">b", &ok);
  return ok;
}

float HeroFormular::callFloat(const char* function) {
  float v = 0.0f;
  if (m_loaded) FormularUtil::call_table_func_va(m_state, kTable, function, ">f", &v);
  return v;
}

int HeroFormular::callInt(const char* function) {
  int v = 0;
  if (m_loaded) FormularUtil::call_table_func_va(m_state, kTable, function, ">i", &v);
  return v;
}

float HeroFormular::getHP() { return callFloat("getHeroHP"); }
float HeroFormular::getAttack() { return callFloat("getHeroAttack"); }
float HeroFormular::getDefence() { return callFloat("getHeroDefence"); }
float HeroFormular::getBloodForPreview() { return callFloat("getHeroHPForPreview"); }
float HeroFormular::getAttackForPreview() { return callFloat("getHeroAttackForPreview"); }
float HeroFormular::getDefenceForPreview() { return callFloat("getHeroDefenceForPreview"); }
int HeroFormular::getRankPreview() { return callInt("getHeroRankPreview"); }
int HeroFormular::getEvolvedHerosExp() { return callInt("getEvolvedHerosExp"); }

void HeroFormular::clear() {
  bool unused = false;
  if (m_loaded) FormularUtil::call_table_func_va(m_state, kTable, "clear", ">b", &unused);
}

GameSvrClientProto::TGameHeroInfo* HeroFormular::getGameHeroInfo(int id) {
  return DataCenter::sharedDataCenter()->heroDataSource.findHero(id);
}

HeroDestinyAdditional HeroFormular::getDestiny(int generalId, const std::vector<int>& formation, int equip1,
                                               int equip2, int equip3, int skillId,
                                               std::vector<HeroDestiny>* out) {
  HeroDestinyAdditional sum;
  const GameDBConfigProto::TGeneral* general = DBSearcher::sharedInstance()->searchHeroGeneral(generalId);
  if (!general) return sum;
  const std::vector<int> ids = destinyToIDs(general->sDestiny);
  if (ids.empty()) return sum;
  getHeroDestiny(ids, formation, sum, out);
  getEquipDestiny(ids, equip1, equip2, equip3, sum, out);
  getSkillDestiny(ids, skillId, sum, out);
  return sum;
}

void HeroFormular::getHeroDestiny(const std::vector<int>& ids, const std::vector<int>& formation,
                                  HeroDestinyAdditional& sum, std::vector<HeroDestiny>* out) {
  walkDestinies(ids, kDestinyFormation, sum, out, [&](const GameDBConfigProto::TDestiny& d) {
    return countContain(formation, destinyToIDs(d.sGeneral), d.iGeneralNum) == 1;
  });
}

void HeroFormular::getEquipDestiny(const std::vector<int>& ids, int equip1, int equip2, int equip3,
                                   HeroDestinyAdditional& sum, std::vector<HeroDestiny>* out) {
  walkDestinies(ids, kDestinyEquipment, sum, out, [&](const GameDBConfigProto::TDestiny& d) {
    return d.iEquip >= 0 && (d.iEquip == equip1 || d.iEquip == equip2 || d.iEquip == equip3);
  });
}

void HeroFormular::getSkillDestiny(const std::vector<int>& ids, int skillId, HeroDestinyAdditional& sum,
                                   std::vector<HeroDestiny>* out) {
  walkDestinies(ids, kDestinySkill, sum, out,
                [&](const GameDBConfigProto::TDestiny& d) { return d.iSkill >= 0 && d.iSkill == skillId; });
}

std::vector<int> HeroFormular::destinyToIDs(const std::string& text) {
  std::vector<int> ids;
  if (text.empty()) return ids;
  size_t start = 0;
  for (;;) {
    const size_t bar = text.find(kDestinySeparator, start);
    ids.push_back(
        std::atoi(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start).c_str()));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return ids;
}

int HeroFormular::countContain(const std::vector<int>& have, const std::vector<int>& need, int n) {
  if (n < 0 || need.empty()) return 0;
  for (int id : need) {
    for (int h : have) {
      if (h != id) continue;
      if (n == 1) return 1;
      --n;
      break;
    }
  }
  return 0;
}

}  // namespace zelframe

#include "client/Scene/Formular/HeroFormular.h"

#include <cstdlib>

#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Formular/FormularUtil.h"

namespace zelframe {

namespace {

const char* const kTable = "HeroFormular";
const char* const kScriptName = "HeroFormular.lua";
const char kDestinySeparator = '|';

// Destiny kinds (TDestiny iType) and the buff properties they raise.
const int kDestinyFormation = 0;
const int kDestinyEquipment = 1;
const int kDestinySkill = 2;
const int kPropertyAttack = 1040001;
const int kPropertyDefence = 1040002;
const int kPropertyHP = 1040003;

// Walks the destiny ids of one kind; `isActive` tells whether a row holds,
// `canActive` whether the player owns what would make an inactive one hold.
template <typename F, typename H>
void walkDestinies(const std::vector<int>& ids, int kind, HeroDestinyAdditional& sum,
                   std::vector<HeroDestiny>* out, const DestinyHints* hints, F&& isActive, H&& canActive) {
  DBSearcher* db = DBSearcher::sharedInstance();
  for (int id : ids) {
    const GameDBConfigProto::TDestiny* row = db->searcheDestiny(id);
    if (!row || row->iType != kind) continue;
    HeroDestiny d;
    d.name = row->sName;
    d.description = row->sDesc;
    d.active = isActive(*row);
    if (!d.active && out && hints) d.canActive = canActive(*row, *hints);
    if (d.active) {
      // Copied before the next look-up may drop the destiny row.
      const int buffId = row->iBuffID;
      if (const GameDBConfigProto::TBuff* buff = db->searchBuf(buffId)) {
        if (buff->iProperty == kPropertyAttack)
          sum.attackAdd += buff->fValue;
        else if (buff->iProperty == kPropertyDefence)
          sum.defenceAdd += buff->fValue;
        else if (buff->iProperty == kPropertyHP)
          sum.hpAdd += buff->fValue;
      }
    }
    if (out) out->push_back(d);
  }
}

}  // namespace

std::string HeroFormular::defaultScriptPath() { return scriptPath(kScriptName); }

HeroFormular::HeroFormular() : FormularBridge(kTable) { loadDefault(kScriptName); }

HeroFormular::HeroFormular(ZCScriptEngineProtocol* engine, FormularScriptState* state,
                           const std::string& scriptPath)
    : FormularBridge(kTable) {
  load(engine, state, scriptPath);
}

bool HeroFormular::init(int heroId) { return callBool("init", heroId); }

bool HeroFormular::initPreview(int heroId, const std::vector<int>& ids) {
  if (!init(heroId)) return false;
  m_useHeroList = ids;
  return callBool("initPreview");
}

float HeroFormular::getHP() { return callFloat("getHeroHP"); }
float HeroFormular::getAttack() { return callFloat("getHeroAttack"); }
float HeroFormular::getDefence() { return callFloat("getHeroDefence"); }
float HeroFormular::getBloodForPreview() { return callFloat("getHeroHPForPreview"); }
float HeroFormular::getAttackForPreview() { return callFloat("getHeroAttackForPreview"); }
float HeroFormular::getDefenceForPreview() { return callFloat("getHeroDefenceForPreview"); }
int HeroFormular::getRankPreview() { return callInt("getHeroRankPreview"); }
int HeroFormular::getEvolvedHerosExp() { return callInt("getEvolvedHerosExp"); }

void HeroFormular::clear() { callBool("clear"); }

GameSvrClientProto::TGameHeroInfo* HeroFormular::getGameHeroInfo(int id) {
  return DataCenter::sharedDataCenter()->heroDataSource.findHero(id);
}

HeroDestinyAdditional HeroFormular::getDestiny(int generalId, const std::vector<int>& formation, int equip1,
                                               int equip2, int equip3, int skillId,
                                               std::vector<HeroDestiny>* out, const DestinyHints* hints) {
  HeroDestinyAdditional sum;
  const GameDBConfigProto::TGeneral* general = DBSearcher::sharedInstance()->searchHeroGeneral(generalId);
  if (!general) return sum;
  const std::vector<int> ids = destinyToIDs(general->sDestiny);
  if (ids.empty()) return sum;
  getHeroDestiny(ids, formation, sum, out, hints);
  getEquipDestiny(ids, equip1, equip2, equip3, sum, out, hints);
  getSkillDestiny(ids, skillId, sum, out, hints);
  return sum;
}

void HeroFormular::getHeroDestiny(const std::vector<int>& ids, const std::vector<int>& formation,
                                  HeroDestinyAdditional& sum, std::vector<HeroDestiny>* out,
                                  const DestinyHints* hints) {
  walkDestinies(
      ids, kDestinyFormation, sum, out, hints,
      [&](const GameDBConfigProto::TDestiny& d) {
        return countContain(formation, destinyToIDs(d.sGeneral), d.iGeneralNum) == 1;
      },
      [](const GameDBConfigProto::TDestiny& d, const DestinyHints& h) {
        return h.ownsGenerals && h.ownsGenerals(destinyToIDs(d.sGeneral), d.iGeneralNum);
      });
}

void HeroFormular::getEquipDestiny(const std::vector<int>& ids, int equip1, int equip2, int equip3,
                                   HeroDestinyAdditional& sum, std::vector<HeroDestiny>* out,
                                   const DestinyHints* hints) {
  walkDestinies(
      ids, kDestinyEquipment, sum, out, hints,
      [&](const GameDBConfigProto::TDestiny& d) {
        return d.iEquip >= 0 && (d.iEquip == equip1 || d.iEquip == equip2 || d.iEquip == equip3);
      },
      [](const GameDBConfigProto::TDestiny& d, const DestinyHints& h) {
        return h.ownsEquip && h.ownsEquip(d.iEquip);
      });
}

void HeroFormular::getSkillDestiny(const std::vector<int>& ids, int skillId, HeroDestinyAdditional& sum,
                                   std::vector<HeroDestiny>* out, const DestinyHints* hints) {
  walkDestinies(
      ids, kDestinySkill, sum, out, hints,
      [&](const GameDBConfigProto::TDestiny& d) { return d.iSkill >= 0 && d.iSkill == skillId; },
      [](const GameDBConfigProto::TDestiny& d, const DestinyHints& h) {
        return h.ownsSkill && h.ownsSkill(d.iSkill);
      });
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

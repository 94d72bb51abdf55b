#include "client/Scene/Formular/HeroFormular.h"

#include <cstdlib>

#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Framework/framework/script/ZCScriptSupport.h"
#include "ZEL_Platform/platform/zelFileSystem.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Formular/FormularUtil.h"

namespace zelframe {

namespace {

const char* const kTable = "HeroFormular";
const char* const kScriptFile = "Script/HeroFormular.lua";
const char kDestinySeparator = '|';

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

void HeroFormular::load(ZCScriptEngineProtocol* engine, FormularScriptState* state, const std::string& scriptPath) {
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

std::vector<int> HeroFormular::destinyToIDs(const std::string& text) {
  std::vector<int> ids;
  if (text.empty()) return ids;
  size_t start = 0;
  for (;;) {
    const size_t bar = text.find(kDestinySeparator, start);
    ids.push_back(std::atoi(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start).c_str()));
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

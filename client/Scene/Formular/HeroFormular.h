// A hero's numbers from the formula script "Script/HeroFormular.lua",
// whose table "HeroFormular" the game ships as a resource.
#pragma once
#include <string>
#include <vector>

#include "client/Protocol/GameSvrClientProto.h"

namespace zelframe {

class FormularScriptState;
class ZCScriptEngineProtocol;

class HeroFormular {
 public:
  // Runs the formula script through the installed script engine.
  HeroFormular();
  // Same, with the engine and state given (null: nothing loads).
  HeroFormular(ZCScriptEngineProtocol* engine, FormularScriptState* state, const std::string& scriptPath);

  bool isLoaded() const { return m_loaded; }

  bool init(int heroId);
  bool initPreview(int heroId, const std::vector<int>& ids);
  float getHP();
  float getAttack();
  float getDefence();
  float getBloodForPreview();
  float getAttackForPreview();
  float getDefenceForPreview();
  int getRankPreview();
  int getEvolvedHerosExp();
  void clear();
  const std::vector<int>& getUseHeroList() const { return m_useHeroList; }

  // The player's hero with this instance id, or null.
  static GameSvrClientProto::TGameHeroInfo* getGameHeroInfo(int id);
  static std::vector<int> destinyToIDs(const std::string& text);
  static int countContain(const std::vector<int>& have, const std::vector<int>& need, int n);

  static std::string defaultScriptPath();

 private:
  void load(ZCScriptEngineProtocol* engine, FormularScriptState* state, const std::string& scriptPath);
  float callFloat(const char* function);
  int callInt(const char* function);

  FormularScriptState* m_state = nullptr;
  bool m_loaded = false;
  std::vector<int> m_useHeroList;
};

}  // namespace zelframe

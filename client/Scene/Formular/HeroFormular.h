// A hero's numbers from the formula script "Script/HeroFormular.lua",
// whose table "HeroFormular" the game ships as a resource.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/Formular/FormularBridge.h"

namespace zelframe {

class FormularScriptState;
class ZCScriptEngineProtocol;

// The bonuses of a hero's active destinies, each a fraction (0.1 = +10 %).
struct HeroDestinyAdditional {
  float hpAdd = 0.0f;
  float attackAdd = 0.0f;
  float defenceAdd = 0.0f;
};

// One destiny as the player sees it. `canActive`: inactive, but the
// player owns what would activate it (only when the hint is asked for).
struct HeroDestiny {
  std::string name;
  std::string description;
  bool active = false;
  bool canActive = false;
};

// What the player owns, for the activation hint of inactive destinies;
// empty functions answer false.
struct DestinyHints {
  std::function<bool(const std::vector<int>& partners, int needed)> ownsGenerals;
  std::function<bool(int equipId)> ownsEquip;
  std::function<bool(int skillId)> ownsSkill;
};

class HeroFormular : public FormularBridge {
 public:
  // Runs the formula script through the installed script engine.
  HeroFormular();
  // Same, with the engine and state given (null: nothing loads).
  HeroFormular(ZCScriptEngineProtocol* engine, FormularScriptState* state, const std::string& scriptPath);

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
  // The list itself, for a script that fills it before asking its script.
  std::vector<int>& useHeroList() { return m_useHeroList; }

  // The player's hero with this instance id, or null.
  static GameSvrClientProto::TGameHeroInfo* getGameHeroInfo(int id);
  // The destinies of a general with the formation, equipment and skill
  // given, computed from the configuration tables; listed in `out` in walk
  // order when it is given.
  static HeroDestinyAdditional getDestiny(int generalId, const std::vector<int>& formation, int equip1,
                                          int equip2, int equip3, int skillId,
                                          std::vector<HeroDestiny>* out = nullptr,
                                          const DestinyHints* hints = nullptr);
  static void getHeroDestiny(const std::vector<int>& destinyIds, const std::vector<int>& formation,
                             HeroDestinyAdditional& sum, std::vector<HeroDestiny>* out,
                             const DestinyHints* hints = nullptr);
  static void getEquipDestiny(const std::vector<int>& destinyIds, int equip1, int equip2, int equip3,
                              HeroDestinyAdditional& sum, std::vector<HeroDestiny>* out,
                              const DestinyHints* hints = nullptr);
  static void getSkillDestiny(const std::vector<int>& destinyIds, int skillId, HeroDestinyAdditional& sum,
                              std::vector<HeroDestiny>* out, const DestinyHints* hints = nullptr);
  static std::vector<int> destinyToIDs(const std::string& text);
  static int countContain(const std::vector<int>& have, const std::vector<int>& need, int n);

  static std::string defaultScriptPath();

 private:
  std::vector<int> m_useHeroList;
};

}  // namespace zelframe

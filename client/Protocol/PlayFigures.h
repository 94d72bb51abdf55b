// The figures of one player that the screens show, in the one line form
// the client's figure log and the local server's world line share, which a
// play's checker (scripts/play-check) reads:
//   silver=S ingots=I prestige=P orders=O grain=G honour=H troops=T gifts=N pills=W exp=E item.ID=C...
//   skill.ID=L... skillexp.ID=E... position.P=HERO... soul.ID=C... piece.ID=N... debris.ID=C...
//   task.ID=C... gear.ID=EQUIP... rank.ID=R... evolution.ID=E... lordskill.SLOT=L...
//   lordskillexp.SLOT=E...
// A figure of zero in a kind of many (an item none of which is left, a
// skill's experience, a piece's rank and progress, a lord skill's level and
// its experience into it) is left out. piece.ID
// counts the pieces of an equipment id held; gear.ID, rank.ID and
// evolution.ID name one piece by its instance id.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace GameSvrClientProto {

struct TCustSkill;

struct TUserItemInfo;
struct TGameSkill;
struct TUserHeroSoul;
struct TEquipmentInfo;
struct TUserEquipDebris;
struct TDailyQuestTaskInfo;

struct PlayFigures {
  long long silver = 0, ingots = 0, prestige = 0, orders = 0, grain = 0, honour = 0, gifts = 0;
  long long troops = 0;             // the territory's troops left today
  long long pills = 0;              // the lord's wash pills
  long long exp = 0;                // the lord's experience
  std::map<int, int> items;         // item id -> count held (none left: no figure)
  std::map<int, int> skills;        // skill instance -> level
  std::map<int, int> skillExp;      // skill instance -> experience into its level
  std::map<int, int> positions;     // position -> seated hero (held ones only)
  std::map<int, int> souls;         // soul id -> count held
  std::map<int, int> pieces;        // equipment id -> pieces held
  std::map<int, int> debris;        // equipment fragment id -> count held
  std::map<int, int> tasks;         // daily task -> today's count (0: no figure)
  std::map<int, int> gear;          // equipment instance -> its equipment id
  std::map<int, int> ranks;         // equipment instance -> rank (evolution level)
  std::map<int, int> evolutions;    // equipment instance -> progress into its rank
  std::map<int, int> lordSkills;    // the lord's skill slot -> level
  std::map<int, int> lordSkillExp;  // the lord's skill slot -> experience into its level

  // The wallet of a player record, the login's or the data centre's (which
  // name its fields alike), and its orders and forage.
  template <typename Player, typename Goods>
  void addWallet(const Player& p, const Goods& g) {
    silver = p.iSilverBalance;
    ingots = p.iIngotLeftAmount;
    prestige = p.iPrestigeCount;
    orders = g.iMilitaryOrders;
    grain = g.iForage;
    exp = p.iExperienceValue;
  }
  void addItems(const std::vector<TUserItemInfo>& list);
  void addSkills(const std::vector<TGameSkill>& list);
  void addEquipment(const std::vector<TEquipmentInfo>& list);
  void addSouls(const std::vector<TUserHeroSoul>& list);
  void addPieces(const std::vector<TEquipmentInfo>& list);
  void addDebris(const std::vector<TUserEquipDebris>& list);
  void addTasks(const std::vector<TDailyQuestTaskInfo>& list);
  void addLordSkills(const std::map<int, TCustSkill>& custom);
  std::string line() const;
};

}  // namespace GameSvrClientProto

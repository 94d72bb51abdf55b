// The lord's own requests over the run's one player. Rules of this server's
// own. Washes (18013):
// - a pill wash takes one of the lord's wash pills (kNoWashPill without);
// - an ingot wash costs kFirstIngotPrice ingots and kPriceStep more for each
//   ingot wash of the day before it, kIngotWashesPerDay a day (UTC days of
//   the service clock; kNoIngotWashes past them, kNotEnoughIngots when
//   short); another type is kBadOperation; a refusal changes nothing;
// - a wash moves attack, defence and troops each by -8 to +16 (at least 1),
//   keeps the locked fates and draws the others anew from kFatePool, the
//   lord keeping at least kLordFates fates; the reply carries the new lord,
//   the ingots, the ingot washes left and the next price.
// Choosing the skill in use (18015):
// - the skill is a slot of the lord's custom skills (kNoSuchSkill) that is
//   unlocked (kSkillLocked); it becomes the lord's iSkillSlot.
// Skill upgrades (18016):
// - the skill is a slot of the lord's custom skills (kNoSuchSkill), each
//   offered soul kind held at least as often as offered and listed once
//   (kNotEnoughSouls), at least one soul (kNoSouls);
// - a soul gives kSoulExp experience; level L needs kNeedPerLevel x L to
//   pass, up to kMaxSkillLevel (where the rest is kept as progress); the
//   souls leave the player and the reply lists them.
// Fate locks (18062):
// - a fate is one of the lord's (its sFateId ids; kNoSuchFate else);
// - locking takes one fate-lock item kFateLockItem (kNoLockItem without),
//   at most kLockCap fates are locked (kLockCapReached), a locked fate is
//   not locked again (kAlreadyLocked); unlocking a fate not locked is
//   kNotLocked and gives no item back; another operation is kBadOperation;
// - the reply lists the locked fates and the items left; a refusal changes
//   nothing.
#pragma once
#include <ctime>
#include <functional>
#include <vector>

#include "client/Protocol/Messages.h"
#include "client/Protocol/GameSvrClientProto.h"

namespace zeltest {

class GameTestServer;
class PlayerWorld;

class LordService {
 public:
  static constexpr int kFateLockItem = 60621;
  static constexpr int kLockCap = 3;
  static constexpr int kNoSuchFate = 41, kNoLockItem = 42, kLockCapReached = 43, kAlreadyLocked = 44,
                       kNotLocked = 45, kBadOperation = 46;

  static constexpr int kNoWashPill = 47, kNoIngotWashes = 48, kNotEnoughIngots = 49;
  static constexpr int kIngotWashesPerDay = 5, kFirstIngotPrice = 20, kPriceStep = 10;
  static constexpr int kLordFates = 3;
  static constexpr int kNoSuchSkill = 51, kNotEnoughSouls = 52, kNoSouls = 53, kSkillLocked = 54;
  static constexpr int kSoulExp = 10, kNeedPerLevel = 100, kMaxSkillLevel = 10;
  static constexpr int kFatePool[6] = {1, 2, 3, 4, 5, 6};

  using Clock = std::function<std::time_t()>;
  explicit LordService(
      PlayerWorld& world, Clock clock = [] { return std::time(nullptr); })
      : m_world(world), m_clock(std::move(clock)) {}
  void install(GameTestServer& server);

  static GameSvrClientProto::TWashPropRsp wash(GameSvrClientProto::TGameLoginUserInfo& u, int type,
                                               std::time_t now);
  // The ingot washes left today and the next one's price, as of `now`.
  static void ingotWashState(GameSvrClientProto::TGameLoginUserInfo& u, std::time_t now);

  static GameSvrClientProto::TSetCustHeroSkillRsp setSkill(GameSvrClientProto::TGameLoginUserInfo& u,
                                                           int key);
  static GameSvrClientProto::TCustHeroSkillUpLevelRsp upgradeSkill(
      GameSvrClientProto::TGameLoginUserInfo& u, int key,
      const std::vector<GameSvrClientProto::TUserHeroSoul>& souls);
  static GameSvrClientProto::TOperateFateRsp operateFate(GameSvrClientProto::TGameLoginUserInfo& u, int op,
                                                         int fateId);

 private:
  // The rules of its requests.
  msg::WashProp::Reply washProp(const msg::WashProp::Request& req, GameSvrClientProto::TGameLoginUserInfo& u);
  static msg::SetLordSkill::Reply setLordSkill(const msg::SetLordSkill::Request& req,
                                               GameSvrClientProto::TGameLoginUserInfo& u);
  static msg::UpgradeLordSkill::Reply upgradeLordSkill(const msg::UpgradeLordSkill::Request& req,
                                                       GameSvrClientProto::TGameLoginUserInfo& u);
  static msg::OperateFate::Reply operateFateRule(const msg::OperateFate::Request& req,
                                                 GameSvrClientProto::TGameLoginUserInfo& u);

  PlayerWorld& m_world;
  Clock m_clock;
};

}  // namespace zeltest

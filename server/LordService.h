// The lord's own requests over the run's one player. Rules of this server's
// own. Washes (18013):
// - a pill wash takes one of the lord's wash pills (NOT_ENOUGH_WASH_CAPS
//   without);
// - an ingot wash costs kFirstIngotPrice ingots and kPriceStep more for each
//   ingot wash of the day before it, kIngotWashesPerDay a day (UTC days of
//   the service clock; OVER_BUY_WASH_CAPS_TIMES_PERDAY past them,
//   NOT_ENOUGH_INGOT when short); another type is PARA_ERROR; a refusal
//   changes nothing;
// - a wash moves attack, defence and troops each by -8 to +16 (at least 1),
//   keeps the locked fates and draws the others anew from kFatePool, the
//   lord keeping at least kLordFates fates; the reply carries the new lord,
//   the ingots, the ingot washes left and the next price.
// Choosing the skill in use (18015):
// - the skill is a slot of the lord's custom skills (SKILL_NOT_EXIST) that
//   is unlocked (CUST_SKILL_NOT_OPEN); it becomes the lord's iSkillSlot.
// Skill upgrades (18016):
// - the skill is a slot of the lord's custom skills (SKILL_NOT_EXIST), each
//   offered soul kind held (NOT_EXIST_SOUL) at least as often as offered
//   (NOT_ENOUGH_SOUL) and listed once, at least one soul (PARA_ERROR);
// - a soul gives kSoulExp experience; level L needs kNeedPerLevel x L to
//   pass, up to kMaxSkillLevel (where the rest is kept as progress); the
//   souls leave the player and the reply lists them.
// Fate locks (18062):
// - a fate is one of the lord's (its sFateId ids; THE_FATE_NOT_EXIST else);
// - locking takes one fate-lock item kFateLockItem (NOT_ENOUGH_FATE_LOCK
//   without), at most kLockCap fates are locked (OVER_LOCK_FATE_MAX_LIMIT),
//   a locked fate is not locked again (THE_FATE_LOCKED); unlocking a fate
//   not locked is PARA_ERROR and gives no item back; another operation is
//   PARA_ERROR;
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

  static constexpr int kIngotWashesPerDay = 5, kFirstIngotPrice = 20, kPriceStep = 10;
  static constexpr int kLordFates = 3;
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

// A lord skill's upgrade with hero souls (18016): the level preview an
// offer of souls leads to, the request, and the reply's new skill state and
// consumed souls in the data centre.
#pragma once
#include <vector>

#include "ZEL_Framework/framework/item/core/Component.h"
#include "client/Protocol/ReplyRouter.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class CProject;

namespace lordskill {

// Reached once an upgrade's reply is in the data centre (the plays' end point).
inline constexpr char kUpgradedMilestone[] = "lord-skill-upgraded";

struct Preview {
  int level;
  int power;
  int progress;  // the experience gathered into `level`
};
// Where `offer` experience takes a skill of boss skill `skillId` at `level`
// with `progress` gathered: each level's row needs its iSoulValue to pass;
// the walk stops at the last level with a row. `power` is int(fSword) of
// the level reached (`currentPower` when none is), `progress` what is left
// into it.
Preview previewOf(int skillId, int level, int progress, int offer, int currentPower);
// The owned souls after `consumed`: kinds not consumed stay, kinds consumed
// by at least their count go, the rest keep the difference.
std::vector<GameSvrClientProto::TUserHeroSoul> soulsAfter(
    const std::vector<GameSvrClientProto::TUserHeroSoul>& owned,
    const std::vector<GameSvrClientProto::TUserHeroSoul>& consumed);

}  // namespace lordskill

// The upgrade page, told when a skill went up.
class LordSkillUpgradeOwner {
 public:
  virtual ~LordSkillUpgradeOwner() = default;
  virtual void skillUpgraded(int key) = 0;
};

class LordControllerSkillUpgrade : public KitComponent<Component> {
 public:
  static constexpr int kTextTable = 1, kNoSoulsRow = 17;

  // `lordPackage` holds the no-souls text.
  LordControllerSkillUpgrade(LordSkillUpgradeOwner* page, CProject* lordPackage);
  ~LordControllerSkillUpgrade() override;
  LordControllerSkillUpgrade(const LordControllerSkillUpgrade&) = delete;
  LordControllerSkillUpgrade& operator=(const LordControllerSkillUpgrade&) = delete;

  // No souls: a toast and nothing sent.
  void requestUpdateSkill(int key, std::vector<GameSvrClientProto::TUserHeroSoul>& souls);
  void handleUpdateSkill(const GameSvrClientProto::TCustHeroSkillUpLevelRsp* rsp);

 private:
  ScreenKit m_kit;  // first: it goes last
  LordSkillUpgradeOwner* m_page;
  CProject* m_lord;

 private:
};

}  // namespace zelframe

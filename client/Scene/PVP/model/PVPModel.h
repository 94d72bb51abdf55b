// The ladder as the ladder screens show it: the rows of the latest rank
// list, the player's own row, attempts left, prestige and the ranks before
// and after the latest list; the screens hear of changes through numbered
// notifications. The last ladder fight lives in the fight result's store
// (PVPFightResultModel), which this model reads.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/script/toluaref.h"
#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/MainScene/MainPages.h"
#include "client/Scene/ModelManager/Model.h"

namespace zelframe {

// What the player may do with a ladder row.
enum E_PVP_RANK_MATCH_TYPE {
  E_PVP_RANK_MATCH_TYPE_SELF = 0,    // the player's own row; never a target
  E_PVP_RANK_MATCH_TYPE_FIXED = 1,   // may be looked at (18026), not challenged
  E_PVP_RANK_MATCH_TYPE_ENEMY = 2,   // may be challenged (18025)
  E_PVP_RANK_MATCH_TYPE_COMMON = 3,  // may be challenged (18025)
};

enum E_Fight_Side { E_F_PVP_SELF_SIDE = 0, E_F_OPP_SIDE = 1 };

// One ladder row; the own record has the same form. Holders keep copies:
// the model's rows are replaced by every list.
struct _TPVPPara : zelscript::TrackedRecord {
  unsigned int iUin = 0;
  int iRank = 0;
  std::string sName;  // GBK
  int iLevel = 0;
  int iIcon = 0;
  E_Fight_Side eWhichSide = E_F_OPP_SIDE;
  int iLordRank = 0;
  int iQuality = 0;
  int iFightPower = 0;
  E_PVP_RANK_MATCH_TYPE pvpState = E_PVP_RANK_MATCH_TYPE_FIXED;

  // The numbers and the name; the side and the match type stay.
  void clear();

  // Whether the row may be challenged (request 18025).
  bool canChallenge() const {
    return pvpState == E_PVP_RANK_MATCH_TYPE_ENEMY || pvpState == E_PVP_RANK_MATCH_TYPE_COMMON;
  }
};
// The name scripts know the row by.
typedef _TPVPPara TPVPPara;

// Finds a row by its uin.
struct PvpReceivedReward {
  int goodsId = 0;
  int timeStamp = 0;
};

struct PVPParaFinder {
  unsigned int uin;
  explicit PVPParaFinder(unsigned int u) : uin(u) {}
  bool operator()(const _TPVPPara& p) const { return p.iUin == uin; }
};

class PVPModel final : public Model, public PvpChallengeTimes {
 public:
  // Notification ids (ObserverParam::id) on this model.
  static const int PVP_RANK_LIST = 50001;
  static const int PVP_CHALENGE_RET = 50002;
  static const int PVP_SHOW_GROUP_SCENE = 50003;
  // PVP_SHOW_GROUP_SCENE carries the rival's battles.
  struct ShowGroup {
    static constexpr int kId = PVP_SHOW_GROUP_SCENE;
    using Data = GameSvrClientProto::TGetPlayerBattlesRsp;
  };
  static const int PVP_UPDATE_CHALLENGE_TIME = 50004;
  static const int PVP_RECEIVE_PVP_REWARD = 50005;
  static const int PVP_UPDATE_HU_FU_COUNT = 50006;
  // A period reward received, by its goods and time stamp.
  struct RewardReceived {
    static constexpr int kId = PVP_RECEIVE_PVP_REWARD;
    using Data = PvpReceivedReward;
  };
  // The prestige after an exchange.
  struct PrestigeChanged {
    static constexpr int kId = PVP_UPDATE_HU_FU_COUNT;
    using Data = int;
  };
  static const int PVP_CHALENGE_TIME_NOT_ENOUGH = 50007;
  static const int PVP_MILITARY_NOT_ENOUGH = 50008;
  static const int PVP_UPDATE_RECEIVE_REWARD = 50009;
  static const int PVP_REFRESH_PERIOD_REWARD = 50010;
  static const int PVP_NEW_FEED_NOTIFY = PvpNewFeed::kId;
  using NewFeed = PvpNewFeed;

  PVPModel();
  ~PVPModel();
  PVPModel(const PVPModel&) = delete;
  PVPModel& operator=(const PVPModel&) = delete;

  // The registry's ladder model, or null.
  static PVPModel* sharedModel();

  void updateSelf(void* param) override;
  void* convertWyz2UiData(void* data) override;

  // The rows of the latest list. A script may change the list itself; the
  // model frees only the rows it made, so a row a script put there (or
  // null) is never freed by it, and one taken out is freed all the same.
  std::vector<_TPVPPara*>& getPVPParaList() { return m_rows; }
  const std::vector<_TPVPPara*>& getPVPParaList() const { return m_rows; }
  // The first row of that uin, or null; valid until the next list.
  _TPVPPara* searchPVPParaByUin(unsigned int uin) const;
  const _TPVPPara& getMePVPPara() const { return m_me; }
  _TPVPPara& getMePVPPara() { return m_me; }
  void setMePVPRank(const GameSvrClientProto::TPVPRankInfoClient& info);
  void initMeLordInfo();
  void updatePvpRankList(const std::vector<GameSvrClientProto::TPVPRankInfoClient>& list);
  void clearPvpList();

  // The last ladder fight: the fight result's store.
  void setPVPFightSequence(const GameSvrClientProto::TFightSequence& seq);
  const GameSvrClientProto::TFightSequence* getPVPFightSequence() const;

  void updateMeChallengeTime(int n) { m_challengeTimes = n; }
  void setChallengeTime(int n) override { m_challengeTimes = n; }
  int getMeLeftChallengeTime() const { return m_challengeTimes; }
  int getChallengeTime() override { return m_challengeTimes; }
  void setPrestigeCount(int n) { m_prestige = n; }
  int getPrestigeCount() const { return m_prestige; }
  int getCurRank() const { return m_currentRank; }
  int getLastRank() const { return m_lastRank; }
  // The military-order cap and the orders held (the main model's).
  static int getTotalJunLingCount();
  static int getCurrentJunLingCount();

  // Sends a notification with that id and no data to the model's observers.
  void notifyId(int id);

 private:
  std::vector<_TPVPPara*> m_rows;
  std::vector<std::unique_ptr<_TPVPPara>> m_made;
  _TPVPPara m_me;
  int m_challengeTimes = 0;
  int m_prestige = 0;
  int m_lastRank = 0;
  int m_currentRank = 0;
};

}  // namespace zelframe

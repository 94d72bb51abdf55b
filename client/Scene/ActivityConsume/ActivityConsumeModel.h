// The data of one accumulate activity (login days or ingots spent): its
// rewards, the count so far, its time window and whether the player's
// ingots moved since the last reply. Owned by the activity's controller;
// the page that owns the controller observes it.
#pragma once
#include <cstdint>
#include <vector>

#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/ModelManager/Model.h"

namespace zelframe {

class ActivityConsumeModel final : public Model {
 public:
  ActivityConsumeModel();
  ~ActivityConsumeModel();
  ActivityConsumeModel(const ActivityConsumeModel&) = delete;
  ActivityConsumeModel& operator=(const ActivityConsumeModel&) = delete;

  // Takes the reply and tells the observers.
  void init(const GameSvrClientProto::TGetAccumulateInfoRsp* rsp);
  void* convertWyz2UiData(void* data) override;
  // The main data source's notices: the ingots moved since last seen.
  void updateSelf(void* param) override;

  // 0 up to the first threshold, 1 from the last, equal shares between.
  float getProcessValue() const;
  int getCurAccumulateCount() const { return m_count; }
  const std::vector<GameSvrClientProto::TAccumulateInfo>& getAccumulateInfo() const { return m_records; }
  int getStartLeftSeconds() const { return m_startLeft; }
  int getEndLeftSeconds() const { return m_endLeft; }
  uint64_t getTimeStamp() const { return m_timeStamp; }
  bool getGoldChanged() const { return m_goldChanged; }
  void setGoldChanged(bool changed) { m_goldChanged = changed; }
  int getAccumulateType() const { return m_type; }

  // Started and not yet ended, on the engine clock since the reply.
  bool isActiveEnable() const;
  // The reward of the goods can be taken now.
  bool isCanReceive(int goodsId) const;
  // Marks the reward taken and tells the observers.
  void setReceived(int rewardId);
  const GameSvrClientProto::TAccumulateInfo* findAccmulateInfo(int rewardId) const;
  // The reward id of the goods, or -1.
  int findAccumulativeCfgId(int goodsId) const;

  // Seconds since the reply, as the activity's clock counts them.
  int elapsedSeconds() const;

 private:
  const GameSvrClientProto::TAccumulateInfo* recordOfGoods(int goodsId) const;

  int m_count = 0;
  int m_goldSeen = 0;
  std::vector<GameSvrClientProto::TAccumulateInfo> m_records;
  int m_startLeft = 0;
  int m_endLeft = 0;
  uint64_t m_timeStamp = 0;
  bool m_goldChanged = true;
  int m_type = -1;
};

}  // namespace zelframe

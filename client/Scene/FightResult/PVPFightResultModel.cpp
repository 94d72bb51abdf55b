#include "client/Scene/FightResult/PVPFightResultModel.h"

#include "client/Scene/DataCenter/DataCenter.h"

namespace zelframe {

PVPFightResultModel::PVPFightResultModel() { convertWyz2UiData(nullptr); }

void* PVPFightResultModel::convertWyz2UiData(void*) {
  DataCenter* d = DataCenter::sharedDataCenter();
  if (!d) return nullptr;
  const PVPRankData& r = d->pvpDataSource.getData();
  isWin = r.isWin;
  rewardA = r.rewardSilver;
  rewardB = r.rewardPrestige;
  lastRank = r.lastRank;
  currentRank = r.currentRank;
  lordIconId = d->lordDataSource.getData().customHeroInfo.iIconID;
  return nullptr;
}

void PVPFightResultModel::storeBattle(const GameSvrClientProto::TPVPBattleRsp& rsp, int last, int current) {
  DataCenter* d = DataCenter::sharedDataCenter();
  if (!d) return;
  PVPRankData& r = d->pvpDataSource.getData();
  r.isWin = rsp.stFightSequence.iWin == 0;
  r.rewardSilver = rsp.iRewardSilver;
  r.rewardPrestige = rsp.iRewardPrestige;
  r.fightSequence = rsp.stFightSequence;
  r.hasFight = true;
  r.lastRank = last;
  r.currentRank = current;
}

const GameSvrClientProto::TFightSequence* PVPFightResultModel::lastFightSequence() {
  DataCenter* d = DataCenter::sharedDataCenter();
  if (!d || !d->pvpDataSource.getData().hasFight) return nullptr;
  return &d->pvpDataSource.getData().fightSequence;
}

}  // namespace zelframe

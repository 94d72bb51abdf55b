#include "client/Scene/PVP/model/PVPModel.h"

#include "client/MsgMgr/MsgEncoderState.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/FightResult/PVPFightResultModel.h"
#include "client/Scene/MainScene/model/MainModel.h"
#include "client/Scene/ModelManager/LordModel.h"
#include "client/Scene/ModelManager/ModelManager.h"

namespace zelframe {

namespace {

namespace gs = GameSvrClientProto;

E_PVP_RANK_MATCH_TYPE matchTypeOf(int wire) {
  switch (wire) {
    case E_PVP_RANK_MATCH_TYPE_SELF: return E_PVP_RANK_MATCH_TYPE_SELF;
    case E_PVP_RANK_MATCH_TYPE_ENEMY: return E_PVP_RANK_MATCH_TYPE_ENEMY;
    case E_PVP_RANK_MATCH_TYPE_COMMON: return E_PVP_RANK_MATCH_TYPE_COMMON;
    // Anything the client does not know is only looked at.
    default: return E_PVP_RANK_MATCH_TYPE_FIXED;
  }
}

void fillMe(_TPVPPara& me, const gs::TPVPRankInfoClient& info) {
  me.eWhichSide = E_F_PVP_SELF_SIDE;
  me.iUin = info.iUin;
  me.iRank = info.iRank;
  me.sName = info.sName;
  me.iLevel = info.iLevel;
  me.iIcon = info.iIcon;
  me.iQuality = info.iQuality;
  me.iFightPower = info.iCombatIndex;
}

}  // namespace

void _TPVPPara::clear() {
  iUin = 0;
  iRank = 0;
  sName.clear();
  iLevel = 0;
  iIcon = 0;
  iLordRank = 0;
  iQuality = 0;
  iFightPower = 0;
}

PVPModel::PVPModel() { DataCenter::sharedDataCenter()->registerPVPDataListener(this); }

PVPModel::~PVPModel() { DataCenter::sharedDataCenter()->pvpDataSource.removeObserver(this); }

PVPModel* PVPModel::sharedModel() {
  ModelManager* mm = ModelManager::existingInstance();
  return mm ? dynamic_cast<PVPModel*>(mm->getPvpModel()) : nullptr;
}

void PVPModel::updateSelf(void* param) {
  convertWyz2UiData(param);
  notifyObservers(nullptr);
}

void* PVPModel::convertWyz2UiData(void*) {
  m_me.clear();
  return nullptr;
}

_TPVPPara* PVPModel::searchPVPParaByUin(unsigned int uin) const {
  PVPParaFinder finder(uin);
  for (_TPVPPara* p : m_rows)
    if (p && finder(*p)) return p;
  return nullptr;
}

void PVPModel::clearPvpList() {
  m_rows.clear();
  m_made.clear();
}

void PVPModel::setMePVPRank(const gs::TPVPRankInfoClient& info) { fillMe(m_me, info); }

void PVPModel::initMeLordInfo() {
  ModelManager* mm = ModelManager::existingInstance();
  LordModel* lord = mm ? mm->getLordModel() : nullptr;
  m_me.eWhichSide = E_F_PVP_SELF_SIDE;
  m_me.iUin = request::uin();
  if (!lord) return;
  const TLordParam& p = lord->getLordParam();
  m_me.iIcon = p.iIconID;
  m_me.iLevel = p.iLevel;
  m_me.iQuality = p.iCategory;
  m_me.sName = p.sName;
  m_me.iLordRank = p.iRank;
}

void PVPModel::updatePvpRankList(const std::vector<gs::TPVPRankInfoClient>& list) {
  m_lastRank = m_currentRank;
  clearPvpList();
  m_rows.reserve(list.size());
  for (const gs::TPVPRankInfoClient& info : list) {
    m_made.push_back(std::make_unique<_TPVPPara>());
    _TPVPPara& row = *m_made.back();
    row.iUin = info.iUin;
    row.iRank = info.iRank;
    row.sName = info.sName;
    row.iLevel = info.iLevel;
    row.iIcon = info.iIcon;
    row.iQuality = info.iQuality;
    row.iFightPower = info.iCombatIndex;
    row.iLordRank = info.iMasterRank;
    row.pvpState = matchTypeOf(info.iMatchType);
    if (info.iMatchType == E_PVP_RANK_MATCH_TYPE_SELF) {
      row.eWhichSide = E_F_PVP_SELF_SIDE;
      m_currentRank = info.iRank;
      fillMe(m_me, info);
    } else {
      row.eWhichSide = E_F_OPP_SIDE;
    }
    m_rows.push_back(&row);
  }
}

void PVPModel::setPVPFightSequence(const gs::TFightSequence& seq) {
  PVPRankData& r = DataCenter::sharedDataCenter()->pvpDataSource.getData();
  r.fightSequence = seq;
  r.hasFight = true;
}

const gs::TFightSequence* PVPModel::getPVPFightSequence() const {
  return PVPFightResultModel::lastFightSequence();
}

int PVPModel::getTotalJunLingCount() {
  MainModel* main = MainModel::sharedModel();
  return main ? main->getMainParam()->maxOrders : 0;
}

int PVPModel::getCurrentJunLingCount() {
  MainModel* main = MainModel::sharedModel();
  const gs::TAutoIncreaseGoods* goods = main ? main->getMainParam()->tAutoIncreaseGoods : nullptr;
  return goods ? goods->iMilitaryOrders : 0;
}

void PVPModel::notifyId(int id) { notifyWithId(*this, id); }

}  // namespace zelframe

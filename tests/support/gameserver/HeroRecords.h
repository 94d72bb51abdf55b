// Login records of heroes and bag items as the tests lay them out.
#pragma once

#include "client/Protocol/GameSvrClientProto.h"

namespace zeltest {

// A hero of the given general; deployed heroes stand in the formation.
inline GameSvrClientProto::TGameHeroInfo heroInfo(int id, int general, int level, int exp, int rank,
                                                  bool deployed) {
  GameSvrClientProto::TGameHeroInfo h;
  h.iID = id;
  h.iHeroID = general;
  h.iLevel = level;
  h.iExperienceValue = exp;
  h.iEvolutionLevel = rank;
  h.stBattlePos.nRow = deployed ? 0 : -1;
  h.stBattlePos.nCol = deployed ? 1 : -1;
  return h;
}

inline GameSvrClientProto::TUserItemInfo item(int id, int count) {
  GameSvrClientProto::TUserItemInfo i;
  i.iItemID = id;
  i.iCount = count;
  return i;
}

}  // namespace zeltest

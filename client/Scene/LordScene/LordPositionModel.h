// The official positions as the position screens read them: the whole
// table, the held positions, and after a designation the released hero and
// the position it just filled. Follows the data centre's position source.
#pragma once
#include <map>

#include "client/Protocol/GameSvrClientProto.h"
#include "client/Scene/ModelManager/Model.h"

namespace zelframe {

class LordPositionModel final : public Model {
 public:
  // A position with this state is held; any other state is nobody's.
  static constexpr int kHeldState = 1;
  static constexpr int kPositionCount = 18;
  // The notices it passes on: the whole table, a designation.
  static constexpr int kNotifyTable = 0, kNotifyDesignated = 1;

  LordPositionModel();
  ~LordPositionModel();
  LordPositionModel(const LordPositionModel&) = delete;
  LordPositionModel& operator=(const LordPositionModel&) = delete;

  // The registry's position model, or null.
  static LordPositionModel* sharedModel();

  void updateSelf(void* param) override;
  void* convertWyz2UiData(void* param) override;

  // The holder of a held position, else -1.
  int getPositionHero(int positionId) const;
  // The held position of the hero (the highest id when several), else -1.
  int getPositionIdByHeroId(int heroId) const;
  // The prestige the position needs, -1 for a position not known.
  int getPrestigeCount(int positionId) const;
  // The position's first buff id, -1 for a position not known.
  int getPositionBuff(int positionId) const;

  const std::map<int, GameSvrClientProto::TOfficialPositionInfo>& allPositions() const { return m_all; }
  const std::map<int, GameSvrClientProto::TOfficialPositionInfo>& heldPositions() const { return m_held; }
  int releasedHero() const { return m_releasedHero; }
  int newPosition() const { return m_newPosition; }
  const GameSvrClientProto::TOfficialPositionInfo& newPositionInfo() const { return m_newInfo; }

 private:
  std::map<int, GameSvrClientProto::TOfficialPositionInfo> m_all;
  std::map<int, GameSvrClientProto::TOfficialPositionInfo> m_held;
  int m_releasedHero = -1;
  int m_newPosition = -1;
  GameSvrClientProto::TOfficialPositionInfo m_newInfo;
};

}  // namespace zelframe

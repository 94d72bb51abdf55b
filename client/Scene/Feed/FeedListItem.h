// One fight of the ladder's battle feed: the win or lose icon, who fought
// whom, the rank it left, how long ago, and a mark when it is newer than
// the feed the player last closed. The row keeps its own copy of the fight.
#pragma once
#include <string>

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Protocol/VKFriendBean.h"

namespace zelframe {

class CAction;
class StringItem;

namespace feedtext {
// Kind 1: the player challenged and won; any other: he was challenged and lost.
constexpr int kPlayerWon = 1;
// How long ago, in UTF-8, with d = serverTime - fightTime seconds: the
// fight's local month and day from three days and a second on, then whole
// days, hours, minutes, or "刚刚" below a minute.
std::string ageText(int serverTime, int fightTime);
// A fight is new when the player closed the feed before (stamp not 0) at a
// time before it.
bool isNew(int feedTimeStamp, int fightTime);
// The rich description (GBK) of a fight against the GBK `name`.
std::string descriptionText(int kind, const std::string& name);
// The rank line (UTF-8).
std::string rankText(int kind, bool rankChanged, int rank);
// The summary of fended-off attacks (GBK): empty for a count of 0 or less.
std::string summaryText(int count, const std::string& name);
// A GBK text from the server made plain for a rich text: its own tag
// openers become parentheses, GBK pairs kept whole.
std::string plainGbk(const std::string& text);
}  // namespace feedtext

class FeedListItem : public StudioWindow {
 public:
  static constexpr int kRowFrame = 14, kIconSlot = 15, kDescription = 17, kRank = 18, kTime = 19,
                       kNewMark = 22;
  static constexpr int kResultSprite = 43, kSplitSprite = 45, kNewSprite = 51;
  static constexpr int kSplitX = 12;

  FeedListItem(StudioWindow* templateWindow, const VKFriendBean::TPVPMainFightInfo& fight, int feedTimeStamp);
  ~FeedListItem() override;

  void initDisplay();
  void hideSplitLine();

  const VKFriendBean::TPVPMainFightInfo& getFight() const { return m_fight; }
  StringItem* getDescription() const { return m_description; }
  StringItem* getRankText() const { return m_rankText; }
  StringItem* getTimeText() const { return m_timeText; }
  CAction* getNewMark() const { return m_newMark; }
  CAction* getSplitLine() const { return m_splitLine; }
  CAction* getIcon() const { return m_icon; }

 private:
  orect place(int id) const;
  StringItem* text(int id, const std::string& gbk, bool rich);

  StudioWindow* m_template;
  VKFriendBean::TPVPMainFightInfo m_fight;
  int m_feedTimeStamp;
  CAction* m_icon = nullptr;
  StringItem* m_description = nullptr;
  StringItem* m_rankText = nullptr;
  StringItem* m_timeText = nullptr;
  CAction* m_splitLine = nullptr;
  CAction* m_newMark = nullptr;
};

}  // namespace zelframe

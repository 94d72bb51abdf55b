#include "client/Scene/Feed/FeedListItem.h"

#include <ctime>

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CAction.h"
#include "ZEL_Framework/framework/studio/CProject.h"
#include "ZEL_Framework/framework/studio/CClip.h"
#include "base/system/zelTime.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/ComponentUtil.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

namespace feedtext {

namespace {
const int kDay = 86400, kHour = 3600, kMinute = 60;
const char* const kGrey = "[meta fontColor=\"0xff68623c\"/]";
const char* const kRed = "[meta fontColor=\"0xffcb4c14\"/]";
const char* const kOlive = "[meta fontColor=\"0xff4e4900\"/]";
}  // namespace

std::string ageText(int serverTime, int fightTime) {
  const long long d = static_cast<long long>(serverTime) - fightTime;
  if (d >= 3LL * kDay + 1) {
    // The stamp's own date, also before 1970 (never the epoch's).
    const time_t stamp = static_cast<time_t>(fightTime);
    struct tm t {};
    if (!localtime_r(&stamp, &t)) return "—";
    return std::to_string(t.tm_mon + 1) + "月" + std::to_string(t.tm_mday) + "日";
  }
  if (d >= kDay + 1) return std::to_string(d / kDay) + "天前";
  if (d > kHour) return std::to_string(d / kHour) + "小时前";
  if (d >= kMinute) return std::to_string(d / kMinute) + "分钟前";
  return "刚刚";
}

bool isNew(int feedTimeStamp, int fightTime) { return feedTimeStamp != 0 && feedTimeStamp < fightTime; }

std::string plainGbk(const std::string& text) {
  std::string out = text;
  for (size_t i = 0; i < out.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(out[i]);
    if (c >= 0x81 && c <= 0xFE && i + 1 < out.size()) {
      ++i;  // the trail byte of a pair may be any byte
    } else if (c == '[') {
      out[i] = '(';
    } else if (c == ']') {
      out[i] = ')';
    }
  }
  return out;
}

std::string descriptionText(int kind, const std::string& name) {
  const std::string n = plainGbk(name);
  if (kind == kPlayerWon)
    return kGrey + screenkit::gbk("你挑战 ") + kRed + n + kGrey + screenkit::gbk(" , 你胜利了");
  return kRed + n + kGrey + screenkit::gbk(" 挑战你") + kGrey + screenkit::gbk(", 你失败了");
}

std::string rankText(int kind, bool rankChanged, int rank) {
  if (kind == kPlayerWon)
    return rankChanged ? "升至 " + std::to_string(rank) + " 名" : "因你排名更高，名次不变";
  return rankChanged ? "跌至 " + std::to_string(rank) + " 名" : "因对方排名更高，名次不变";
}

std::string summaryText(int count, const std::string& name) {
  if (count <= 0) return "";
  return kOlive + screenkit::gbk("今天成功抵御来自") + kRed + plainGbk(name) + kOlive +
         screenkit::gbk(count == 1 ? "的" : "等人的") + kRed + std::to_string(count) + kOlive +
         screenkit::gbk("次攻击");
}

}  // namespace feedtext

namespace {
CAction* copyOf(CProject* project, int sprite, int action) {
  CSprite* s = packageSprite(project, sprite);
  return s ? copyAction(s->GetAction(action), project) : nullptr;
}
}  // namespace

FeedListItem::FeedListItem(StudioWindow* templateWindow, const VKFriendBean::TPVPMainFightInfo& fight,
                           int feedTimeStamp)
    : m_template(templateWindow), m_fight(fight), m_feedTimeStamp(feedTimeStamp) {}

FeedListItem::~FeedListItem() { removeAll(); }

orect FeedListItem::place(int id) const {
  orect frame = screenkit::layoutRect(m_template, kRowFrame);
  orect r = screenkit::layoutRect(m_template, id);
  return orect(r.iax - frame.iax, r.iay - frame.iay, r.ibx - frame.iax, r.iby - frame.iay);
}

StringItem* FeedListItem::text(int id, const std::string& gbk, bool rich) {
  CABase* base = m_template ? m_template->getBaseInLayout(0, id) : nullptr;
  const orect r = place(id);
  auto* s = new StringItem(false);
  s->setFontHeightZoom(base ? base->getUserDefinedInt(0) : r.geth());
  if (!rich && base) s->setFrontColor(base->getUserDefinedInt(1));
  s->setMultiLine(false);
  s->setClipRectSetting(false);
  s->setFocusable(false);
  if (rich) {
    s->setSupportRichTxt(true);
    s->setString(gbk.c_str(), r.getw(), true);
  } else {
    s->setString(gbk.c_str());
  }
  s->setWidth(r.getw());
  s->setPosition(r.iax, r.iay);
  append(s);
  addToRecycleList(s);
  return s;
}

void FeedListItem::initDisplay() {
  if (m_description) return;  // built once
  const orect frame = screenkit::layoutRect(m_template, kRowFrame);
  setSize(frame.getw(), frame.geth());
  CProject* project = m_template ? m_template->getProject() : nullptr;

  const bool won = m_fight.iType == feedtext::kPlayerWon;
  if ((m_icon = copyOf(project, kResultSprite, won ? 0 : 1))) {
    const orect slot = place(kIconSlot);
    m_icon->setPosition(slot.iax + (slot.getw() - m_icon->getWidth()) / 2,
                        slot.iay + (slot.geth() - m_icon->getHeight()) / 2);
    m_icon->setFocusable(false);
    append(m_icon);
    addToRecycleList(m_icon);
  }
  m_description = text(kDescription, feedtext::descriptionText(m_fight.iType, m_fight.sName), true);
  m_rankText =
      text(kRank, screenkit::gbk(feedtext::rankText(m_fight.iType, m_fight.iRankChanged == 1, m_fight.iRank)),
           false);
  const int serverTime = DataCenter::sharedDataCenter()->feedDataSource.getData().iTimeStamp;
  m_timeText = text(kTime, screenkit::gbk(feedtext::ageText(serverTime, m_fight.iTime)), false);

  if ((m_splitLine = copyOf(project, kSplitSprite, 0))) {
    m_splitLine->setPosition(kSplitX, getHeight() - m_splitLine->getHeight());
    m_splitLine->setFocusable(false);
    append(m_splitLine);
    addToRecycleList(m_splitLine);
  }
  if (feedtext::isNew(m_feedTimeStamp, m_fight.iTime) && (m_newMark = copyOf(project, kNewSprite, 0))) {
    const orect r = place(kNewMark);
    m_newMark->setPosition(r.iax, r.iay);
    m_newMark->setFocusable(false);
    append(m_newMark);
    addToRecycleList(m_newMark);
  }
}

void FeedListItem::hideSplitLine() {
  if (m_splitLine) m_splitLine->setVisible(false);
}

}  // namespace zelframe

// What the two accumulate pages (login days, ingots spent) share: their
// controller and its model, the activity's phases (waiting for the start,
// a countdown to the end, ended, no end) and the labels of the countdown
// and of the finish tip, styled by one layout item of the page.
#pragma once
#include <cstdint>
#include <memory>

#include "ZEL_Framework/framework/studio/StudioWindow.h"
#include "client/Scene/DataCenter/Observable.h"
#include "client/Scene/Util/ScreenKit.h"

namespace zelframe {

class ActivityConsumeController;
class ActivityConsumeModel;
class StringItem;

class AccumulatePage : public StudioWindow, public Observer {
 public:
  static constexpr float kStartCheckSeconds = 1.0f;
  static constexpr float kCountdownSeconds = 0.1f;
  // Table 2, column 1: the countdown's formats and the finish tip.
  static constexpr int kTextTable = 2, kTextColumn = 1;
  static constexpr int kUnderDayRow = 0, kDaysRow = 1, kFinishRow = 2;
  static constexpr size_t kCountdownTextMax = 127;
  static constexpr int kSecondsPerDay = 86400;

  ~AccumulatePage() override;

  ActivityConsumeController* getController() const { return m_controller.get(); }
  ActivityConsumeModel* getModel() const;
  void hideNotify() override;
  void updateSelf(void* param) override;
  // Redraws everything from the model.
  virtual void initDisplay() = 0;

  void scheduleTimeCountDownStart(float dt);
  void setTimeLeft(int endSeconds, uint64_t timeStamp);
  void scheduleTimeCountDown(float dt);
  void updateTimeLeft(int seconds);
  void setFinishTipsVisible(bool show);
  // Both countdowns (to the start, to the end) stop.
  void stopTimers();

  StringItem* getTimeLeftLabel() const { return m_timeLeft; }
  StringItem* getFinishTip() const { return m_finishTip; }

 protected:
  // The page's package, its detail source and the layout item that styles
  // its labels.
  AccumulatePage(int activityId, int detailSource, int labelItem);
  // Loads the package (the given name, else the fallback) and scene 0.
  void buildOn(const char* package, const char* fallback);

  ScreenKit m_kit;  // first: it goes last

 private:
  StringItem* makeLabel(const std::string& gbkText);
  std::string tableText(int row);
  int elapsed() const;

  std::unique_ptr<ActivityConsumeController> m_controller;
  int m_labelItem;
  StringItem* m_timeLeft = nullptr;
  StringItem* m_finishTip = nullptr;
  int m_end = 0;
  uint64_t m_timeStamp = 0;
  int m_shownDays = 0, m_shownHours = 0, m_shownMinutes = 0, m_shownSeconds = 0;
  bool m_shownUnderDay = false, m_shownAny = false;
};

}  // namespace zelframe

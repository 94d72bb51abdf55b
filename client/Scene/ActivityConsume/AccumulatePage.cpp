#include "client/Scene/ActivityConsume/AccumulatePage.h"

#include <string>

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Framework/framework/studio/CABase.h"
#include "ZEL_Framework/framework/studio/CTableData.h"
#include "base/system/zelTime.h"
#include "client/Scene/ActivityConsume/ActivityConsumeController.h"
#include "client/Scene/ActivityConsume/ActivityConsumeModel.h"

namespace zelframe {

namespace {

// User-defined ints of the labels' layout item.
enum AccumulateLabelStyle { kStyleFontHeight = 0, kStyleColour = 1, kStyleStroke = 2, kStyleBold = 3 };
const int kAccumulateStrokeWidth = 1;

}  // namespace

AccumulatePage::AccumulatePage(int activityId, int detailSource, int labelItem)
    : m_controller(new ActivityConsumeController(activityId, detailSource)), m_labelItem(labelItem) {
  m_kit.observe(this, [this]() -> Observable* {
    return m_controller ? m_controller->getActivityConsumeModel() : nullptr;
  });
}

AccumulatePage::~AccumulatePage() {
  removeAll();
  // The kit leaves the model before the controller that owns it goes.
  m_kit.releaseAll();
  m_controller.reset();
}

void AccumulatePage::buildOn(const char* package, const char* fallback) {
  if (CProject* p = m_kit.loadPackage(package && *package ? package : fallback)) setProject(p);
  // A copy of its own: the bar it shortens and the marks it turns are not
  // the package's, which another page of the same package shows too.
  loadMapScene(0, true);
}

ActivityConsumeModel* AccumulatePage::getModel() const {
  return m_controller ? m_controller->getActivityConsumeModel() : nullptr;
}

void AccumulatePage::stopTimers() {
  m_kit.unschedule(this, &AccumulatePage::scheduleTimeCountDownStart);
  m_kit.unschedule(this, &AccumulatePage::scheduleTimeCountDown);
}

void AccumulatePage::hideNotify() {
  StudioWindow::hideNotify();
  stopTimers();
}

void AccumulatePage::updateSelf(void*) {
  initDisplay();
  scheduleTimeCountDownStart(0);
}

int AccumulatePage::elapsed() const {
  ActivityConsumeModel* model = getModel();
  return model ? model->elapsedSeconds() : 0;
}

void AccumulatePage::scheduleTimeCountDownStart(float dt) {
  ActivityConsumeModel* model = getModel();
  if (!model) return;
  const int start = model->getStartLeftSeconds(), end = model->getEndLeftSeconds(), e = elapsed();
  if (end == -1) {
    updateTimeLeft(-1);
    setFinishTipsVisible(false);
    stopTimers();
    if (start - e > 0) {
      m_kit.schedule(this, &AccumulatePage::scheduleTimeCountDownStart, kStartCheckSeconds);
    } else if (dt > 0.01f) {
      initDisplay();  // it has just started
    }
  } else if (end - e <= 0) {
    updateTimeLeft(-1);
    setFinishTipsVisible(true);
  } else if (start - e <= 0) {
    stopTimers();
    if (dt > 0.01f) initDisplay();
    setTimeLeft(end, model->getTimeStamp());
    setFinishTipsVisible(false);
  } else {
    updateTimeLeft(-1);
    stopTimers();
    m_kit.schedule(this, &AccumulatePage::scheduleTimeCountDownStart, kStartCheckSeconds);
    setFinishTipsVisible(false);
  }
}

void AccumulatePage::setTimeLeft(int endSeconds, uint64_t timeStamp) {
  m_end = endSeconds;
  m_timeStamp = timeStamp;
  stopTimers();
  if (endSeconds > 0 && timeStamp != 0) {
    setFinishTipsVisible(false);
    scheduleTimeCountDown(0);
    m_kit.schedule(this, &AccumulatePage::scheduleTimeCountDown, kCountdownSeconds);
  } else {
    updateTimeLeft(endSeconds);
  }
}

void AccumulatePage::scheduleTimeCountDown(float) {
  const int e =
      static_cast<int>(static_cast<int64_t>(zelGetCurTime() / 1000) - static_cast<int64_t>(m_timeStamp));
  const int left = m_end - e;
  updateTimeLeft(left);
  if (left < 0) {
    initDisplay();
    setFinishTipsVisible(true);
    stopTimers();
  }
}

std::string AccumulatePage::tableText(int row) {
  std::string text;
  TableDataSearcher::searchValue(getProject(), kTextTable, row, kTextColumn, DTYPE_STRING, text);
  return text;
}

StringItem* AccumulatePage::makeLabel(const std::string& gbkText) {
  auto* label = new StringItem();
  label->setMultiLine(false);
  if (CABase* item = getBaseInLayout(0, m_labelItem)) {
    if (item->getUserDefinedInt(kStyleFontHeight) > 0)
      label->setFontHeight(item->getUserDefinedInt(kStyleFontHeight));
    label->setFrontColor(item->getUserDefinedInt(kStyleColour));
    label->setStrokeEffect(item->getUserDefinedInt(kStyleStroke), kAccumulateStrokeWidth);
    label->setFontBold(item->getUserDefinedInt(kStyleBold) == 1);
    label->setPosition(item->getX(), item->getY());
    label->setSize(item->getWidth(), item->getHeight());
  }
  label->setFocusable(false);
  label->setString(gbkText.c_str());
  append(label);
  addToRecycleList(label);
  return label;
}

void AccumulatePage::updateTimeLeft(int s) {
  if (s < 0) {
    if (m_timeLeft) m_timeLeft->setVisible(false);
    return;
  }
  if (!m_timeLeft) {
    m_timeLeft = makeLabel("");
    m_shownAny = false;
  }
  m_timeLeft->setVisible(true);
  const int days = s / kSecondsPerDay, hours = s / 3600 - days * 24, minutes = s / 60 - (s / 3600) * 60,
            seconds = s % 60;
  std::string text;
  if (s < kSecondsPerDay) {
    if (m_shownAny && m_shownUnderDay && hours == m_shownHours && minutes == m_shownMinutes &&
        seconds == m_shownSeconds)
      return;
    text = screenkit::formatText(tableText(kUnderDayRow), {hours, minutes, seconds}, kCountdownTextMax);
    m_shownUnderDay = true;
  } else {
    if (m_shownAny && !m_shownUnderDay && days == m_shownDays && hours == m_shownHours &&
        minutes == m_shownMinutes)
      return;
    text = screenkit::formatText(tableText(kDaysRow), {days, hours, minutes}, kCountdownTextMax);
    m_shownUnderDay = false;
  }
  m_shownAny = true;
  m_shownDays = days;
  m_shownHours = hours;
  m_shownMinutes = minutes;
  m_shownSeconds = seconds;
  m_timeLeft->setString(text.c_str());
  m_timeLeft->setWidth(
      StringItem::getGBKStringWidth(text.c_str(), static_cast<unsigned>(m_timeLeft->getFontHeight())));
}

void AccumulatePage::setFinishTipsVisible(bool show) {
  if (!show) {
    if (m_finishTip) m_finishTip->setVisible(false);
    return;
  }
  if (!m_finishTip) m_finishTip = makeLabel(tableText(kFinishRow));
  m_finishTip->setVisible(true);
}

}  // namespace zelframe

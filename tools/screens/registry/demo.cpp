// The shared screens of the dialogs, notices, loading screen and settings.
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Util/AbstractIcon.h"
#include "client/Scene/Util/DialogUtil.h"
#include "client/Scene/Util/GaugeScene.h"
#include "client/Scene/Util/SettingScene.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "tools/screens/Stage.h"
#include "tools/screens/registry/RootStage.h"

using namespace zelframe;

namespace {

std::string gbk(const char* utf8) { return ZAduzev::G_CodeConverter::toGbk(utf8); }

// A row of icons on a dark ground; the icons are its children and die with it.
struct IconRow : Component {
  IconRow() {
    setSize(screens::kScreenW, screens::kScreenH);
    setBackColor(static_cast<int>(kIconGround));
  }
  ~IconRow() override {
    std::vector<Component*> icons = getChildren();
    for (Component* c : icons) {
      remove(c);
      delete c;
    }
  }
  static constexpr uint32_t kIconGround = 0xFF202830;
};

// Fades of 0.4 s (toast) and 0.5 s (wait dialog) are over by then.
const int kFadedInFrames = 20;
const int kPayTipsType = 1;
// The icons' rectangles: 100 x 100 in a row at y = kIconRowY.
const int kIconSize = 100, kIconRowY = 300;
const int kItemIconX = 40, kCurrencyIconX = 200, kSkillIconX = 360;
const int kDemoItem = 60002, kDemoCurrency = 1, kDemoSkill = 40001;

const bool registered[] = {
    screens::registerScreen("dialog-confirm",
                            [](screens::Stage& s) {
                              DialogUtil::showComfirmDialog(gbk("主公，体力不足，明日再来。").c_str(),
                                                            &s.system(), nullptr, nullptr);
                            }),
    screens::registerScreen("dialog-yesno",
                            [](screens::Stage& s) {
                              DialogUtil::showYesAndNoDialog(gbk("是否花费50金条购买军令？").c_str(),
                                                             &s.system(), nullptr, false, false);
                            }),
    screens::registerScreen("dialog-reconnection",
                            [](screens::Stage&) {
                              DialogUtil::showReconnectionDialog(gbk("主公，网络超时，请重试!").c_str(),
                                                                 nullptr, nullptr, false);
                            }),
    screens::registerScreen("dialog-spending-tips",
                            [](screens::Stage& s) {
                              CProject* p = ResManager::sharedInstance()->loadRes("CommonScene.pakx");
                              DialogUtil::showPayTipsDialog(gbk("金条不足，是否前往充值？").c_str(), p,
                                                            &s.system(), nullptr, kPayTipsType);
                            }),
    // The lord's level picks the tip line: the demo login's.
    screens::registerScreen("dialog-quit",
                            [](screens::Stage& s) {
                              QuitDialog::setLordLevelSource([] {
                                gs::TGameLoginUserInfo* info =
                                    DataCenter::sharedDataCenter()->getGameLoginUserInfo();
                                return info ? info->iLevel : 0;
                              });
                              s.onTeardown([] { QuitDialog::setLordLevelSource(nullptr); });
                              (new QuitDialog())->show(&s.system());
                            }),
    screens::registerScreen(
        "toast",
        [](screens::Stage&) {
          Toast::show(gbk("功能尚未开放"), TOAST_DEFAULT_DURATION, TOAST_DEFAULT_DELAY);
        },
        kFadedInFrames),
    // A refusal wider than the toast's background: the box grows around it.
    screens::registerScreen(
        "toast-long",
        [](screens::Stage&) {
          Toast::show(gbk("青铜钥匙不能直接使用，用来打开青铜宝箱"), TOAST_DEFAULT_DURATION,
                      TOAST_DEFAULT_DELAY);
        },
        kFadedInFrames),
    // The time-out's word over the wait box still up over the main screen.
    screens::registerScreen(
        "toast-over-wait",
        [](screens::Stage& s) {
          screens::showRootScene(s);
          WaitingAnimation::notifyShow();
          Toast::show(gbk("主公，网络超时，请重试!"), TOAST_DEFAULT_DURATION, TOAST_DEFAULT_DELAY);
        },
        kFadedInFrames),
    // Over the main screen, as a request leaves it waiting.
    screens::registerScreen(
        "network-wait",
        [](screens::Stage& s) {
          screens::showRootScene(s);
          WaitingAnimation::notifyShow();
        },
        kFadedInFrames),
    screens::registerScreen("gauge",
                            [](screens::Stage& s) {
                              GaugeScene* g = new GaugeScene();
                              s.adopt(g);
                              g->showNotify();
                            }),
    // An item with its count, a currency with its amount, a skill with its level.
    screens::registerScreen("icons",
                            [](screens::Stage& s) {
                              IconRow* row = new IconRow();
                              s.adopt(row);
                              const orect rect(0, 0, kIconSize, kIconSize);
                              ItemIcon* item = new ItemIcon("", kDemoItem, 2, -1, -1);
                              item->init(&rect);
                              item->setItemCount(&rect, 5);
                              item->setPosition(kItemIconX, kIconRowY);
                              row->append(item);
                              CurrencyIcon* money = new CurrencyIcon("", kDemoCurrency, 4, -1, -1);
                              money->init(&rect);
                              money->setItemCount(&rect, 1280);
                              money->setPosition(kCurrencyIconX, kIconRowY);
                              row->append(money);
                              SkillIcon* skill = new SkillIcon("", kDemoSkill, 3, 7, 0);
                              skill->init(&rect);
                              skill->setPosition(kSkillIconX, kIconRowY);
                              row->append(skill);
                            }),
    screens::registerScreen("settings",
                            [](screens::Stage& s) {
                              SettingScene* g = new SettingScene();
                              s.adopt(g);
                              g->showNotify();
                            }),
};

}  // namespace

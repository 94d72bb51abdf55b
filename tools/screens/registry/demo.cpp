// The shared screens of the dialogs, notices, loading screen and settings.
#include "ZEL_Framework/framework/item/core/SystemManager.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/AppEntry/ResManager.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/Util/DialogUtil.h"
#include "client/Scene/Util/GaugeScene.h"
#include "client/Scene/Util/SettingScene.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "tools/screens/Stage.h"

using namespace zelframe;

namespace {

std::string gbk(const char* utf8) { return ZAduzev::G_CodeConverter::toGbk(utf8); }

// Fades of 0.4 s (toast) and 0.5 s (wait dialog) are over by then.
const int kFadedInFrames = 20;
const int kPayTipsType = 1;

const bool registered[] = {
    screens::registerScreen("dialog-confirm",
                            [](screens::Stage& s) {
                              DialogUtil::showComfirmDialog(gbk("主公，体力不足，明日再来。").c_str(),
                                                            &s.system(), nullptr, nullptr);
                            }),
    screens::registerScreen("dialog-yesno",
                            [](screens::Stage& s) {
                              DialogUtil::showYesAndNoDialog(gbk("是否花费50元宝购买军令？").c_str(),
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
                              DialogUtil::showPayTipsDialog(gbk("元宝不足，是否前往充值？").c_str(), p,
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
    screens::registerScreen(
        "network-wait", [](screens::Stage&) { WaitingAnimation::notifyShow(); }, kFadedInFrames),
    screens::registerScreen("gauge",
                            [](screens::Stage& s) {
                              GaugeScene* g = new GaugeScene();
                              s.adopt(g);
                              g->showNotify();
                            }),
    screens::registerScreen("settings",
                            [](screens::Stage& s) {
                              SettingScene* g = new SettingScene();
                              s.adopt(g);
                              g->showNotify();
                            }),
};

}  // namespace

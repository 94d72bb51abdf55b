#include "client/Scene/MainScene/model/MainModel.h"

namespace zelframe {

namespace {
MainLoginHooks& hooks() {
  static MainLoginHooks h;
  return h;
}
}  // namespace

TMainParam::TMainParam() {}
void TMainParam::updateData() {}
bool TMainParam::isMilitaryOrdersFull() const { return false; }
bool TMainParam::isForageFull() const { return false; }

void MainModel::setLoginHooks(const MainLoginHooks& h) { hooks() = h; }
const MainLoginHooks& MainModel::loginHooks() { return hooks(); }
void MainModel::registerFactory() {}
MainModel* MainModel::sharedModel() { return nullptr; }

MainModel::MainModel() {}
MainModel::~MainModel() {}

void MainModel::updateSelf(void*) {}
void* MainModel::convertWyz2UiData(void* data) { return data; }
bool MainModel::execute(int, void*) { return false; }
void MainModel::notifyTicketsInfo(tickets_t&) {}
void MainModel::notifyVerifyCodeInfo(const std::string&, const std::vector<char>&) {}
void MainModel::notifyFailInfo(int, const std::string&) {}
void MainModel::handleMessage(void*) {}
void MainModel::mainCheckSchedule(float) {}
void MainModel::checkGoods(uint64_t) {}
void MainModel::sendGoodsAutoIncreaseReq() {}
bool MainModel::hasEnoughMilitaryOrder(int) { return false; }
bool MainModel::hasEnoughForage(int) { return false; }
bool MainModel::consumeMilitaryOrder(int) { return false; }
bool MainModel::consumeForage(int) { return false; }
bool MainModel::addMilitaryOrder(int) { return true; }
bool MainModel::addForage(int) { return true; }
void MainModel::checkTickets(uint64_t) {}
void MainModel::queryUserCoinCallback(float) {}
void MainModel::sendQueryUserCoinAccount() {}
void MainModel::sendUserNewSkey(std::string) {}
void MainModel::sendFriendStateMsg() {}
void MainModel::handleTokenInvalid() {}
void MainModel::clearLoginRewardData() {}
void MainModel::setSkeyCallback(ZelNode* target, SkeyCallback fn) {
  m_skeyTarget = target;
  m_skeyFn = fn;
}
void MainModel::parseUserNewSkey(ShopSvrClientProto::TUserNewSkeyInfoRsp*) {}
void MainModel::parseQueryUserCoinAccount(ShopSvrClientProto::TQueryeUserCoinAcountRsp*) {}

}  // namespace zelframe

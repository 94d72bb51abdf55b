// The gift-code exchange against the local server's friends service: the
// input checks, a code usable once, an envelope of another command left
// alone, the 15-second time-out on the engine clock, and the connection's
// time-out and reconnection given back when the page is hidden or goes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ZEL_Framework/framework/item/widget/InputField_sys.h"
#include "base/system/zelSettings.h"
#include "client/MsgMgr/CommunicationMgr.h"
#include "client/MsgMgr/MsgEncoderState.h"
#include "client/Protocol/Messages.h"
#include "client/Protocol/ServerResult.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/MainScene/MainCityController.h"
#include "client/Scene/goods/ExchangeScene.h"
#include "server/PurchaseRouter.h"
#include "server/FriendService.h"
#include "server/PlayerWorld.h"
#include "server/GoodsService.h"
#include "server/RunServices.h"
#include "support/clock/FakeClock.h"
#include "support/heros/RequestFixture.h"
#include "tests/client/Scene/goods/StoreWorld.h"

namespace zelframe {
namespace {

namespace gs = GameSvrClientProto;
using zeltest::GoodsService;

class ExchangeTest : public zeltest::RequestFixture<zeltest::StoreWorld> {
 protected:
  void SetUp() override {
    clock.realSleep(true);
    gs::TGameLoginUserInfo u;
    u.iUin = request::uin();
    run.reset(new zeltest::RunServices(u, zeltest::RunPart().add<GoodsService>()));
    player = &run->world();
    store = &run->store();
    // The gift-code web service is the test peer's, outside the run.
    friends.reset(new zeltest::FriendService(*player, zeltest::ProtocolState::kHttpTicket));
    friends->setCommand(msg::GiftByCdKey::kId, [this](const std::vector<char>& body, int* command,
                                                      std::vector<unsigned char>* answer) {
      return store->giftCode(body, player->player(), command, answer);
    });
    ASSERT_TRUE(friends->start());
    Settings::set(kGiftCodeUrlSetting, friends->url());
    // The inbox list is the store's, taken by the main city's controller.
    ASSERT_TRUE(run->install(server, ""));
    connect();
    mainCity.reset(new MainCityController());
    DataCenter::sharedDataCenter()->inboxDataSource.getData().vecInboxInfo.clear();
    comm()->setReconnectionEnabled(true);
    page.reset(new ExchangeScene());
    page->showNotifyInit();
  }
  void TearDown() override {
    page.reset();
    mainCity.reset();
    Settings::unset(kGiftCodeUrlSetting);
    friends->stop();
    RequestFixture::TearDown();
  }
  CommunicationMgr* comm() { return game->getCommunicationMgr(); }
  void submit(const std::string& code) {
    page->getInputField()->setString(code.c_str());
    EXPECT_TRUE(page->callBackOk(nullptr, nullptr));
  }
  size_t exchanges() {
    size_t n = 0;
    for (int c : friends->commands()) n += c == msg::GiftByCdKey::kId;
    return n;
  }
  size_t inboxSize() { return store->inbox(player->player()).vecGiftInboxInfo.size(); }
  size_t heldGifts() { return DataCenter::sharedDataCenter()->inboxDataSource.getData().vecInboxInfo.size(); }

  zeltest::FakeClock clock{1767607200000ull};
  std::unique_ptr<zeltest::RunServices> run;
  zeltest::PlayerWorld* player = nullptr;
  GoodsService* store = nullptr;
  std::unique_ptr<zeltest::FriendService> friends;
  std::unique_ptr<ExchangeScene> page;
  std::unique_ptr<MainCityController> mainCity;
};

TEST_F(ExchangeTest, WrongInputIsRefusedBeforeAnythingIsSent) {
  EXPECT_EQ(page->getCodeLength(), ExchangeScene::kDefaultCodeLength);
  struct Case {
    std::string code;
    const char* toast;
  } cases[] = {{"", "输入不能为空！"},
               {std::string(15, 'A'), "输入错误！需要输入16位字符"},
               {std::string(17, 'A'), "输入错误！超出最大字数限制"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    submit(c.code);
    EXPECT_EQ(toastText(), c.toast);
  }
  EXPECT_EQ(exchanges(), 0u);
  EXPECT_FALSE(page->getController()->isWaiting());
}

TEST_F(ExchangeTest, ACodeIsUsableOnceAndItsGiftWaitsInTheInbox) {
  const size_t before = inboxSize();
  submit(GoodsService::kGoodCode);
  ASSERT_TRUE(pumpUntil([&] { return toastText() == "兑换成功,请到礼物中查看"; }))
      << toastText() << " refusals " << friends->refusals() << " commands " << friends->commands().size();
  EXPECT_EQ(page->getInputField()->getString(), "");
  EXPECT_EQ(inboxSize(), before + 1);
  // The client's inbox, which the gifts tab shows, is asked for again.
  ASSERT_TRUE(pumpUntil([&] { return heldGifts() == before + 1; }));
  submit(GoodsService::kGoodCode);
  ASSERT_TRUE(pumpUntil([&] { return !page->getController()->isWaiting(); }));
  EXPECT_EQ(toastText(), "服务器返回错误码=" + std::to_string(GameSvrClientProto::E_SVR_RET_CDKEY_INVALID));
  EXPECT_EQ(page->getInputField()->getString(), GoodsService::kGoodCode);  // kept for another try
  EXPECT_EQ(inboxSize(), before + 1);
}

// A reply whose body does not read is no success: nothing is said to be
// exchanged, the code stays for another try and the wait ends.
TEST_F(ExchangeTest, AnUnreadableReplyIsNoSuccess) {
  friends->setCommand(msg::GiftByCdKey::kId,
                      [](const std::vector<char>&, int* command, std::vector<unsigned char>* answer) {
                        *command = msg::GiftByCdKey::kId;
                        *answer = {0x06, 0x10, 0x61};  // tag 0, a 16-byte text with one byte left
                        return true;
                      });
  submit(GoodsService::kGoodCode);
  ASSERT_TRUE(pumpUntil([&] { return !page->getController()->isWaiting(); }));
  EXPECT_EQ(toastText(), "兑换服务的回复无法读取，请稍后再试");
  EXPECT_EQ(page->getInputField()->getString(), GoodsService::kGoodCode);
}

TEST_F(ExchangeTest, NoAnswerTimesOutAfterFifteenSecondsAndClosesTheConnection) {
  // Off while the page is shown.
  EXPECT_FALSE(comm()->isReconnectionEnabled());
  for (const char* code : {GoodsService::kWrongCommandCode, GoodsService::kNoReplyCode}) {
    SCOPED_TRACE(code);
    Toast::destroyInstance();
    const size_t sent = exchanges();
    submit(code);
    ASSERT_TRUE(pumpUntil([&] { return exchanges() == sent + 1; }));
    // The wrong command's envelope arrives and changes nothing.
    for (int i = 0; i < 20; ++i) game->handle(0.016f);
    EXPECT_TRUE(page->getController()->isWaiting());
    clock.advance(14000);
    game->handle(0.016f);
    EXPECT_TRUE(page->getController()->isWaiting());
    EXPECT_TRUE(comm()->hasConnection());
    clock.advance(1100);
    game->handle(0.016f);
    EXPECT_FALSE(page->getController()->isWaiting());
    EXPECT_EQ(toastText(), "主公，网络好像不太给力， 请重新登录试试");
    EXPECT_FALSE(comm()->hasConnection());
    // Hiding the page starts the connection again and gives both back.
    page->hideNotify();
    EXPECT_TRUE(comm()->hasConnection());
    EXPECT_TRUE(comm()->isReconnectionEnabled());
    page->showNotifyInit();
  }
}

TEST_F(ExchangeTest, APageGoingWhileShownRestartsTheConnectionAndGivesTheSwitchesBack) {
  EXPECT_FALSE(comm()->isReconnectionEnabled());
  comm()->closeSocketCommunicatorCenter(false);
  ASSERT_FALSE(comm()->hasConnection());
  page.reset();
  EXPECT_TRUE(comm()->hasConnection());
  EXPECT_TRUE(comm()->isReconnectionEnabled());
}

}  // namespace
}  // namespace zelframe

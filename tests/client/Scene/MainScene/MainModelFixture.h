// A logged-in game for the main model and the bars: a system object that
// records the packets and friend-service posts it is asked to send (read
// back with the test server's own packet reader), a folder of packages and
// tables of its own, a set clock and a fresh data centre.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/item/widget/StringItem.h"
#include "ZEL_Platform/ZAduzev/G_CodeConverter.h"
#include "base/system/zelFileSystem.h"
#include "client/AppEntry/LumoGameSystem.h"
#include "client/Protocol/WyzStream.h"
#include "client/Scene/DataCenter/DataCenter.h"
#include "client/Scene/DBSearcher/ClientDataTable.h"
#include "client/Scene/DBSearcher/DBSearcher.h"
#include "client/Scene/Util/Toast.h"
#include "client/Scene/Util/WaitingAnimation.h"
#include "support/clock/FakeClock.h"
#include "server/GameTestServer.h"
#include "support/gameserver/ProtocolState.h"
#include "support/net/NetTestUtil.h"
#include "support/package/PackageDir.h"
#include "support/package/CommonScenePackage.h"

namespace maintest {

// Sends nothing: keeps the packets as the server would read them.
class RecordingGame : public zelframe::LumoGameSystem {
 public:
  struct Sent {
    int msgId;
    bool startTimer;
    std::vector<unsigned char> payload;
  };
  struct Posted {
    std::string url;
    std::vector<unsigned char> bytes;
    zelframe::HttpCallback* callback;
  };

  void sendSocketMsg(char* data, int len, bool startTimer) override {
    zeltest::GamePacket p;
    std::vector<unsigned char> bytes(data, data + len);
    std::string error;
    ASSERT_TRUE(zeltest::parseGamePacket(bytes, zeltest::ProtocolState::kSessionKey, p, &error)) << error;
    sent.push_back({p.msgId, startTimer, p.payload});
  }
  void sendHttpData(const char* url, const char* data, int len, zelframe::HttpCallback* callback) override {
    posted.push_back({url, std::vector<unsigned char>(data, data + len), callback});
  }
  int count(int msgId) const {
    int n = 0;
    for (const Sent& s : sent) n += s.msgId == msgId;
    return n;
  }

  std::vector<Sent> sent;
  std::vector<Posted> posted;
};

// The tables' folder under the flash root of a package folder.
inline std::string tableRoot(const zeltest::PackageDir& dirs) {
  return dirs.flash() + dialogtest::kResPath + "ClientDataTable/";
}

template <typename TD>
bool writeTable(const zeltest::PackageDir& dirs, const std::string& rel, const decltype(TD::mapData)& rows) {
  TD file;
  file.mapData = rows;
  oyb::WyzWriter os;
  file.writeTo(os);
  std::string path = tableRoot(dirs) + rel;
  zelCreateDirectory(path.substr(0, path.rfind('/')).c_str());
  return zeltest::writeFileBytes(path, os.bytes());
}

inline GameDBConfigProto::TLevel levelRow(int level, int exp, int spirit, int power) {
  GameDBConfigProto::TLevel r;
  r.iLvl = level;
  r.iExp = exp;
  r.iSpirit = spirit;
  r.iPower = power;
  return r;
}

// A logged-in game over a test base (a plain test, or one with GL).
template <typename Base>
class LoggedIn : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    // A searcher left by an earlier test would not see this test's tables.
    zelframe::DBSearcher::destroyInstance();
    state.login();
    game.reset(new RecordingGame());
    game->setFirstSceneFactory(nullptr);
    game->setPhysicalWidth(zelframe::kDesignWidth);
    game->setPhysicalHeight(zelframe::kDesignHeight);
    game->setSize(zelframe::kDesignWidth, zelframe::kDesignHeight);
    game->setResPath(dialogtest::kResPath);
    dialogtest::writeCommonScene(dirs);
  }
  void TearDown() override {
    zelframe::Toast::destroyInstance();
    zelframe::WaitingAnimation::destroyInstance();
    game.reset();
    zelframe::DataCenter::destroy();
    Base::TearDown();
  }
  zelframe::MainData& mainRecord() {
    return zelframe::DataCenter::sharedDataCenter()->mainCityDataSource.getData();
  }
  // The main record of a player of `level` with growing goods.
  void fillMainRecord(int level, int orders, int forage) {
    zelframe::MainData d;
    d.iLevel = level;
    d.iExperienceValue = 40;
    d.iIngotLeftAmount = 500;
    d.iVIPLevel = 2;
    d.iVIPProgress = 120;
    d.iSilverBalance = 7000;
    d.tAutoIncreaseGoods.iMilitaryOrders = orders;
    d.tAutoIncreaseGoods.iMilitaryOrdersUpdateTime = kServerStart;
    d.tAutoIncreaseGoods.iMilitaryOrderAddTime = 600;
    d.tAutoIncreaseGoods.iForage = forage;
    d.tAutoIncreaseGoods.iForageUpdateTime = kServerStart;
    d.tAutoIncreaseGoods.iForageAddTime = 300;
    d.tAutoIncreaseGoods.iServerTimeStamp = kServerStart;
    zelframe::DataCenter::sharedDataCenter()->mainCityDataSource.setData(d);
  }
  std::string toastText() {
    zelframe::Toast* t = zelframe::Toast::getInstance();
    if (!t->getTextItem() || !t->getTextItem()->getString()) return std::string();
    return ZAduzev::G_CodeConverter::toUtf8(t->getTextItem()->getString());
  }

  // Server and local clocks agree at the start: 1,700,000,000 s.
  static constexpr int kServerStart = 1700000000;
  zeltest::FakeClock clock{static_cast<uint64_t>(kServerStart) * 1000};
  zeltest::ProtocolState state;
  zeltest::PackageDir dirs;
  std::unique_ptr<RecordingGame> game;
};

using LoggedInTest = LoggedIn<::testing::Test>;

}  // namespace maintest

// The protocol constants the native code names are the values the scripts
// get from the protocol module's member list: one of them moved on either
// side would send a page's detail request under another requester's kind.
#include "client/Protocol/GameEnum.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

namespace gs = GameSvrClientProto;

std::map<std::string, std::string> scriptConstants() {
  std::map<std::string, std::string> out;
  const char* src = std::getenv("ZEL_SOURCE_DIR");
  std::ifstream in(std::string(src ? src : ".") + "/client/Script/VarnokProtocol.members");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind, name, value;
    if (words >> kind >> name >> value && kind == "const") out[name] = value;
  }
  return out;
}

TEST(GameEnum, TheAccumulateConstantsAreTheScriptsValues) {
  const std::map<std::string, std::string> script = scriptConstants();
  ASSERT_FALSE(script.empty()) << "no member list (ZEL_SOURCE_DIR)";
  const struct {
    const char* name;
    int value;
  } native[] = {
      {"E_ACCUMULATE_CONSUME_GOLDBAR", gs::E_ACCUMULATE_CONSUME_GOLDBAR},
      {"E_ACCUMULATE_LOGIN", gs::E_ACCUMULATE_LOGIN},
      {"E_SHOP_GOODSDETAIL_SOURCE_WH", gs::E_SHOP_GOODSDETAIL_SOURCE_WH},
      {"E_SHOP_GOODSDETAIL_SOURCE_GIFT", gs::E_SHOP_GOODSDETAIL_SOURCE_GIFT},
      {"E_SHOP_GOODSDETAIL_SOURCE_ACCUMULATE_LOGIN", gs::E_SHOP_GOODSDETAIL_SOURCE_ACCUMULATE_LOGIN},
      {"E_SHOP_GOODSDETAIL_SOURCE_ACCUMULATE_CONSUME", gs::E_SHOP_GOODSDETAIL_SOURCE_ACCUMULATE_CONSUME},
      {"E_AFFAIRS_ACTIVITY_REWARD_GET_STATUS_NO", gs::E_AFFAIRS_ACTIVITY_REWARD_GET_STATUS_NO},
      {"E_AFFAIRS_ACTIVITY_REWARD_GET_STATUS_OK", gs::E_AFFAIRS_ACTIVITY_REWARD_GET_STATUS_OK},
  };
  for (const auto& n : native) {
    auto it = script.find(n.name);
    ASSERT_NE(it, script.end()) << n.name;
    EXPECT_EQ(it->second, std::to_string(n.value)) << n.name;
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <json/writer.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "base/system/zelSettings.h"
#include "qiv/QIVConfig.h"
#include "qiv/QIVEvent.h"
#include "qiv/QivFixture.h"

namespace qivtest {
namespace {

using qiv::QIVConfig;

class QivEventJson : public QivTest {};

struct EventCase {
  const char* name;
  std::function<std::shared_ptr<qiv::QIVEvent>()> make;
  const char* expected;  // keys that must hold exactly these values
  std::vector<const char*> absent;
};

std::string compact(const Json::Value& v) {
  Json::StreamWriterBuilder b;
  b["indentation"] = "";
  return Json::writeString(b, v);
}

TEST_F(QivEventJson, EachTypeWritesItsKeys) {
  QIVConfig::getInstance()->setAppkey("K1");
  QIVConfig::getInstance()->setLumo("L9");
  const std::vector<EventCase> cases = {
      {"page view",
       [] {
         auto e = std::make_shared<qiv::QIVPageView>();
         e->sid = 7, e->page = "Home", e->refer = "Shop", e->duration = 5;
         return e;
       },
       R"({"ts":1700000000,"si":7,"et":1,"sv":"1.2.6","ch":"appstore","ky":"K1","pi":"Home","du":5,"rf":"Shop"})",
       {"mid", "ev"}},
      {"page view referring to itself",
       [] {
         auto e = std::make_shared<qiv::QIVPageView>();
         e->page = "Home", e->refer = "Home", e->duration = 1;
         return e;
       },
       R"({"et":1,"pi":"Home","rf":"-"})",
       {}},
      {"custom event without duration",
       [] {
         auto e = std::make_shared<qiv::QIVCustomEvent>();
         e->eventID = "buy", e->args = fnd::Array{fnd::Value("a"), fnd::Value("b")};
         return e;
       },
       R"({"et":1000,"ei":"buy","ar":["a","b"]})",
       {"du", "kv"}},
      {"timed key/value event",
       [] {
         auto e = std::make_shared<qiv::QIVCustomEvent>();
         e->eventID = "bvLogin", e->kvs = fnd::Dictionary{{"k", fnd::Value("v")}}, e->duration = 3;
         return e;
       },
       R"({"et":1000,"ei":"bvLogin","kv":{"k":"v"},"du":3})",
       {"ar"}},
      {"addition",
       [] { return std::make_shared<qiv::QIVAdditionEvent>(); },
       R"({"et":1001,"lumo":"L9"})",
       {}},
      {"game user",
       [] {
         auto e = std::make_shared<qiv::QIVGameUserEvent>();
         e->uid = "u1", e->world = "w2";
         return e;
       },
       R"({"et":1003,"gid":"u1","wod":"w2"})",
       {"lev"}},
      {"speed test",
       [] {
         auto e = std::make_shared<qiv::QIVTestSpeedEvent>();
         e->sp = "[]", e->cn = "WIFI";
         return e;
       },
       R"({"et":1004,"sp":"[]","cn":"WIFI"})",
       {"op"}},
      {"monitor record",
       [] {
         auto e = std::make_shared<qiv::QIVMonitorStatEvent>();
         e->stat = std::make_shared<qiv::QIVAppMonitorStat>();
         e->stat->interface = "login", e->stat->requestPackageSize = 10, e->stat->responsePackageSize = 20;
         e->stat->consumedMilliseconds = 0x1FFFFFFFFull, e->stat->returnCode = -2, e->stat->resultType = 1;
         return e;
       },
       R"({"et":1002,"na":"login","rq":10,"rp":20,"tm":-1,"rc":-2,"sp":1,"rt":1,"cn":"WIFI"})",
       {}},
      {"monitor record without interface",
       [] {
         auto e = std::make_shared<qiv::QIVMonitorStatEvent>();
         e->stat = std::make_shared<qiv::QIVAppMonitorStat>();
         return e;
       },
       R"({"et":1002})",
       {"na", "sp"}},
      {"session environment",
       [] {
         auto e = std::make_shared<qiv::QIVSessionEnv>();
         e->mid = "0";
         return e;
       },
       R"({"et":2,"ut":0,"mid":"0","cfg":{"1":{},"2":{}}})",
       {"sv", "ch"}},
  };
  for (const EventCase& c : cases) {
    SCOPED_TRACE(c.name);
    Json::Value got = parse(c.make()->toJsonString());
    ASSERT_TRUE(got.isObject());
    Json::Value want = parse(c.expected);
    for (const std::string& key : want.getMemberNames()) {
      EXPECT_EQ(compact(want[key]), compact(got[key])) << key;
    }
    for (const char* key : c.absent) EXPECT_FALSE(got.isMember(key)) << key;
    EXPECT_TRUE(got.isMember("idx"));
  }
}

TEST_F(QivEventJson, SessionEnvironmentCarriesTheDeviceInsideEv) {
  qiv::QIVSessionEnv e;
  Json::Value ev = parse(e.toJsonString())["ev"];
  EXPECT_EQ(2, ev["os"].asInt());
  EXPECT_EQ("1.2.6", ev["sv"].asString());
  EXPECT_EQ("appstore", ev["ch"].asString());
  EXPECT_EQ("WIFI", ev["cn"].asString());
  Json::Value wf = parse(ev["wf"].asString());
  EXPECT_TRUE(wf.isMember("ss") && wf.isMember("bs"));
  setNet(Net::Cell);
  EXPECT_EQ("CellNetwork", parse(e.toJsonString())["ev"]["cn"].asString());
  setNet(Net::None);
  EXPECT_FALSE(parse(e.toJsonString())["ev"].isMember("cn"));
}

TEST_F(QivEventJson, EverySerialisationTakesTheNextIndex) {
  qiv::QIVAdditionEvent e;
  Json::Int64 first = parse(e.toJsonString())["idx"].asInt64();
  EXPECT_EQ(first + 1, parse(e.toJsonString())["idx"].asInt64());
}

TEST_F(QivEventJson, MonitorSamplingZeroBecomesOneInTheRecord) {
  qiv::QIVMonitorStatEvent e;
  e.stat = std::make_shared<qiv::QIVAppMonitorStat>();
  e.stat->interface = "x";
  e.toJsonString();
  EXPECT_EQ(1u, e.stat->sampling);
}

TEST_F(QivEventJson, ErrorTextKeepsHundredLinesAndStaysWithinItsByteCap) {
  std::string lines;
  for (int i = 0; i < 150; ++i) lines += "line" + std::to_string(i) + (i < 149 ? "\n" : "");
  qiv::QIVErrorEvent e;
  e.error = lines;
  e.attr = 1;
  Json::Value got = parse(e.toJsonString());
  std::string er = got["er"].asString();
  EXPECT_EQ(99, std::count(er.begin(), er.end(), '\n'));
  EXPECT_EQ(0u, er.rfind("line0\n", 0));
  EXPECT_EQ("line99", er.substr(er.rfind('\n') + 1));
  EXPECT_EQ(1, got["ea"].asInt());

  // One long line of two-byte characters is cut at a character, within the cap.
  zelframe::Settings::set(qiv::kMaxErrorBytesSetting, "1001");
  std::string wide;
  for (int i = 0; i < 5000; ++i) wide += "\xc3\xa9";
  e.error = wide;
  er = parse(e.toJsonString())["er"].asString();
  EXPECT_EQ(1000u, er.size());
  EXPECT_EQ(wide.substr(0, 1000), er);
}

TEST(QivEventText, Utf16LengthCountsSurrogatePairsTwice) {
  EXPECT_EQ(3u, qiv::utf16Length("a\xc3\xa9\xe4\xb8\x80"));
  EXPECT_EQ(2u, qiv::utf16Length("\xf0\x9f\x98\x80"));
}

}  // namespace
}  // namespace qivtest

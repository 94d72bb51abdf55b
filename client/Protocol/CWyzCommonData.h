// Facts about the client and its device that requests to the game side
// carry: versions and ids, device name, system version, screen size and the
// kind of network.
#pragma once
#include <cstdint>
#include <string>

namespace zelframe {

// What the game's system object tells the record; it registers them before
// the record is first used (the defaults are the game's own).
struct CommonDataFacts {
  int startParam1 = 0;
  int gameVersion = 917;
  int gameId = 1;
  int startParam2 = 0;
  int startParam3 = 0;
};

class CWyzCommonData {
 public:
  static CWyzCommonData* getInstance();
  static void setFacts(const CommonDataFacts& facts);

  virtual ~CWyzCommonData();

  // Refreshes the screen size and the network facts (fields 19 to 22).
  void initStartParam();
  std::string getNetWorkName() const;
  std::string getApnName() const;

  int32_t iStartParam1;
  int32_t iGameVersion;
  int32_t iGameId;
  int32_t iStartParam2;
  int32_t iParam5;
  int32_t iParam6;
  int32_t iParam7;
  int32_t iParam8;
  int32_t iStartParam3;
  int16_t nParam10;
  int16_t nParam11;
  uint8_t cParam12;
  uint8_t cParam13;
  int32_t iParam14;
  std::string sParam15;
  std::string sParam16;
  std::string sDeviceName;
  std::string sSystemVersion;
  std::string sScreenSize;  // width and height in pixels, joined by "_"
  int32_t iNetworkType;
  std::string sApnName;
  std::string sNetworkName;
  std::string sParam23;
  uint8_t cParam24;
  int32_t iParam25;

 private:
  CWyzCommonData();
};

}  // namespace zelframe

// The login tickets: what the client needs to talk to the game side once
// the account is verified, the login record beside them, the tickets file
// that keeps both across runs, and the ticket notifications.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ZEL_Framework/framework/script/toluaref.h"
#include "ZEL_Platform/platform/zelTask.h"

namespace zelframe {

// Length of the TEA key taken from the front of the session key.
const int kSessionKeyLength = 16;
// The tickets file below the persistent data root.
extern const char* const kTicketsFileName;  // "/ticketsInfo"

struct tickets_t {
  // At least 16 bytes once the login exchange has produced it; empty before.
  std::string sessionKey;
  // The client/server-head option of enciphered packets.
  std::string packetOption;
  std::string httpTicket;
  // Carried unchanged between loading and saving.
  std::string ticket1;
  std::string ticket2;
  std::string ticket3;
};

const int kNoZoneSelected = -1;

// Tracked: a script's box of the shared record goes invalid with it.
class LoginInfo : public zelscript::TrackedRecord {
 public:
  // Reads the tickets file into this record and the tickets; a missing or
  // damaged file changes nothing. False when nothing was taken.
  bool loadTicketsInfo();
  // Writes the protected form, replacing the file; false on a failure.
  bool saveTicketsInfo();
  void clearTicketsInfo();
  // Reloads the file, then whether the session key and option are both set.
  bool hasLoginInfo();

  void setUin(const std::string& uin) { m_uin = uin; }
  const std::string& getUin() const { return m_uin; }
  // The account number as the framers send it: the decimal text's low 32
  // bits, 0 for an empty text.
  uint32_t getUinValue() const;
  void setSelectZoneID(int id) { m_zoneId = id; }
  int getSelectZoneID() const { return m_zoneId; }
  bool hasSelectedZoneID() const { return m_zoneId >= 0; }
  void setSelectZoneName(const std::string& name) { m_zoneName = name; }
  const std::string& getSelectZoneName() const { return m_zoneName; }
  void setLogined(bool on) { m_logined = on; }
  bool isLogined() const { return m_logined; }
  void setStartFromHall(bool on) { m_startFromHall = on; }
  bool isStartFromHall() const { return m_startFromHall; }
  void setLoginTime(int64_t seconds) { m_loginTime = seconds; }
  int64_t getLoginTime() const { return m_loginTime; }
  void setKeyLifetime(int32_t seconds) { m_keyLifetime = seconds; }
  int32_t getKeyLifetime() const { return m_keyLifetime; }

  // Back to the values of a fresh process (tests).
  void reset();

 private:
  std::string m_uin;
  int m_zoneId = kNoZoneSelected;
  std::string m_zoneName;
  bool m_logined = false;
  bool m_startFromHall = false;
  int64_t m_loginTime = -1;
  int32_t m_keyLifetime = -1;
};

class TicketsListener {
 public:
  virtual ~TicketsListener() {}
  virtual void notifyTicketsInfo(tickets_t& tickets) = 0;
  virtual void notifyVerifyCodeInfo(const std::string& text, const std::vector<char>& image) = 0;
  virtual void notifyFailInfo(int code, const std::string& text) = 0;
};

// Account queries of the login flow's account wrapper; the login flow
// installs its wrapper here. Without one the answers are empty.
class TicketsAccountSource {
 public:
  virtual ~TicketsAccountSource() {}
  virtual std::string getOpenId() = 0;
  virtual std::string getAccessToke() = 0;
  virtual std::string getPayToken() = 0;
  virtual std::string getPf() = 0;
  virtual std::string getPfKey() = 0;
};

// Tracked: a script's box of a protocol goes invalid once it is freed.
class TicketsProtocol : public AsyncLoader, public zelscript::TrackedRecord {
 public:
  enum NotifyKind { kNotifyTickets = 1, kNotifyVerifyCode = 2, kNotifyFail = 3 };

  static tickets_t tickets;
  static tickets_t& getTickets() { return tickets; }

  static TicketsProtocol* getInstance();
  // The shared instance when there is one; never makes it.
  static TicketsProtocol* existingInstance();
  static void destroy();

  // A protocol of its own (a script's): not the shared one.
  TicketsProtocol() = default;
  // Frees a protocol of its own: at once, or, while a completion step is
  // posted, once the last one has run (the worker and the step reach it).
  static void release(TicketsProtocol* protocol);

  LoginInfo& getLoginInfo() { return m_loginInfo; }

  void addListener(TicketsListener* l);
  void removeListener(TicketsListener* l);
  void removeAllListeners() { m_listeners.clear(); }

  void doNotifyTicketsInfo();
  void doNotifyVerifyCodeInfo(const std::string& text, const std::vector<char>& image);
  void doNotifyFailInfo(int code, const std::string& text);

  void setAccountSource(TicketsAccountSource* source) { m_account = source; }
  std::string getOpenId();
  std::string getAccessToke();
  std::string getPayToken();
  std::string getPf();
  std::string getPfKey();

  // Every job started counts until its completion step has run.
  void asynStart(void* data) override;
  void asyncLoading(void* data) override;
  // The posted completion step: tells the listeners when `data` is the
  // protocol's own notice.
  void asyncLoadedNotify(void* data) override;
  // The completion step run at once, outside the posted one (a script's):
  // false, telling nobody, unless `data` is the protocol's own notice and
  // a step of it is posted.
  bool deliverPendingNotice(void* data);

 private:
  ~TicketsProtocol() override = default;

  struct Notice {
    int kind = 0;
    std::string text;
    std::vector<char> image;
    int code = 0;
  };

  void tellListeners();

  LoginInfo m_loginInfo;
  std::vector<TicketsListener*> m_listeners;
  Notice m_notice;
  TicketsAccountSource* m_account = nullptr;
  int m_pendingNotices = 0;
  // Ended while a step was posted: the last step frees it. A destroyed
  // shared instance tells nobody any more; a released one still tells.
  bool m_destroyed = false;
  bool m_released = false;
};

// The tickets file's record in both of its forms; exposed for the tests
// and the fuzz target.
namespace TicketsFile {

struct Record {
  std::string uin;
  std::string ticket2;
  std::string ticket3;
  std::string sessionKey;
  std::string packetOption;
  std::string ticket1;
  int32_t zoneId = kNoZoneSelected;
  std::string httpTicket;
  int64_t loginTime = -1;
};

// The plain layout: little-endian lengths and numbers.
std::vector<unsigned char> encodePlain(const Record& r);
// All or nothing: false, with `out` untouched, when any length runs past
// the bytes or bytes are left over.
bool decodePlain(const unsigned char* data, size_t size, Record& out);
// Authenticated encryption of the plain layout under a 32-byte key.
bool seal(const std::vector<unsigned char>& plain, const std::vector<unsigned char>& key,
          std::vector<unsigned char>& out);
bool open(const unsigned char* data, size_t size, const std::vector<unsigned char>& key,
          std::vector<unsigned char>& plain);
bool isSealed(const unsigned char* data, size_t size);
// Reads either form; `key` is only needed for the protected one.
bool decodeFile(const unsigned char* data, size_t size, const std::vector<unsigned char>& key, Record& out);

// The key store: a 0600 file below the data root, made on first use.
extern const char* const kKeyFileName;  // "/ticketsKey"
bool loadOrCreateKey(const std::string& root, std::vector<unsigned char>& key);

}  // namespace TicketsFile

}  // namespace zelframe

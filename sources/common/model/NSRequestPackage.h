// The request and response packages of the report server and the register
// of body classes by command number. A request package carries the facts
// that name the application, the device and the user, a command and a body
// object; a response package a result, a command and the body decoded by
// the class registered for that command. NSMixPackage bundles the bodies
// of several commands into one.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sources/common/model/AnaHixProtocols.h"

namespace common {
struct RequestPackage;
struct ResponsePackage;
}  // namespace common

namespace vny {

class NSRequestPackage {
 public:
  static const char kPlatformId = 2;
  // initWithData:prodVersion:sdkId:sdkVer:cmd:sBuffer:
  static std::shared_ptr<NSRequestPackage> initWithData(
      std::optional<std::string> productId, std::optional<std::string> productVersion,
      std::optional<std::string> sdkId, std::optional<std::string> sdkVersion, int cmd,
      std::shared_ptr<AnaNSObjTransToWyzBufferProtocol> sBuffer);
  // The request head of every query and upload: those facts of the model,
  // then its system, user id and build where it holds them.
  static std::shared_ptr<NSRequestPackage> fromModel(
      int cmd, std::shared_ptr<AnaNSObjTransToWyzBufferProtocol> sBuffer);
  void createHIXModel(common::RequestPackage* model) const;

  char platformId = 0;
  std::optional<std::string> productId, productVersion, sdkId, sdkVersion;
  int cmd = 0;
  std::shared_ptr<AnaNSObjTransToWyzBufferProtocol> sBuffer;
  std::optional<std::string> hardwareOs, lumoua;
  char encryType = 0;
  char zipType = 0;
  std::optional<std::string> appVerBuild, reserved, bundleId;
};

class NSResponsePackage {
 public:
  // initWithHIXModel:
  static std::shared_ptr<NSResponsePackage> initWithHIXModel(const common::ResponsePackage* model);

  char result = 0;
  int cmd = 0;
  std::shared_ptr<AnaLocalObjInitWithHixProtocol> sBuffer;
  std::optional<std::string> gateWayIp;  // nothing when not UTF-8
  char encryType = 0;
  char zipType = 0;
  long long serverTime = 0;
};

// Command key -> body; written and read as one map of encoded bodies.
class NSMixPackage : public AnaNSObjTransToWyzBufferProtocol, public AnaLocalObjInitWithHixProtocol {
 public:
  struct Entry {
    int key;
    std::shared_ptr<AnaNSObjTransToWyzBufferProtocol> request;  // a body to send
    std::shared_ptr<AnaLocalObjInitWithHixProtocol> reply;      // a body received
  };

  void setDataToBuffer(AnaWyzOutputStream* jout) override;
  void initLocalObjWithHixBuffer(AnaWyzInputStream* jin) override;
  void createHIXModle(std::map<int, analyticsoyb::WyzBytes>* model) const;
  NSMixPackage& initWithMXHIXModel(const std::map<int, analyticsoyb::WyzBytes>& model);
  // Lets every registered request body take its records of the list.
  void addUploadElements(const AnaRecordList& records);
  AnaRecordList getUploadElements() const;

  // In insertion order (the dictionary's), keys unique.
  bool hasMixMap() const { return m_hasMap; }
  const std::vector<Entry>& mixMap() const { return m_entries; }
  void setRequestBody(int key, std::shared_ptr<AnaNSObjTransToWyzBufferProtocol> body);
  void setReplyBody(int key, std::shared_ptr<AnaLocalObjInitWithHixProtocol> body);
  std::shared_ptr<AnaLocalObjInitWithHixProtocol> replyBody(int key) const;
  std::shared_ptr<AnaNSObjTransToWyzBufferProtocol> requestBody(int key) const;
  void clear();

 private:
  Entry& entryFor(int key);
  bool m_hasMap = false;
  std::vector<Entry> m_entries;
};

// Body classes by command number: replies (response types) and the parts
// of mixed uploads (request types). A later registration replaces.
class AnaProtocolDataRegister {
 public:
  using ResponseFactory = std::function<std::shared_ptr<AnaLocalObjInitWithHixProtocol>()>;
  using RequestFactory = std::function<std::shared_ptr<AnaNSObjTransToWyzBufferProtocol>()>;

  static AnaProtocolDataRegister* sharedInstance();
  void registResponseObjectType(ResponseFactory factory, int key);
  void registRequestObjectType(RequestFactory factory, int key);
  template <class T>
  void registResponseObjectType(int key) {
    registResponseObjectType([] { return std::make_shared<T>(); }, key);
  }
  template <class T>
  void registRequestObjectType(int key) {
    registRequestObjectType([] { return std::make_shared<T>(); }, key);
  }
  ResponseFactory getResponseObjectType(int key) const;
  RequestFactory getRequestObjectType(int key) const;
  std::vector<int> getRequestObjectTypeKeys() const;
  // Tests: both tables emptied.
  void resetForTesting();

 private:
  AnaProtocolDataRegister() = default;
  mutable std::mutex m_lock;
  std::map<int, ResponseFactory> m_response;
  std::map<int, RequestFactory> m_request;
};

}  // namespace vny

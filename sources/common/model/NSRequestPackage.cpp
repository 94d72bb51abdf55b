#include "sources/common/model/NSRequestPackage.h"

#include <exception>

#include "compat/foundation/Text.h"
#include "sources/common/AnaModel.h"
#include "sources/common/model/common.h"
#include "sources/common/utils/AnaLog.h"

namespace vny {

namespace {

std::string textOr(const std::optional<std::string>& value) { return value.value_or(std::string()); }

std::optional<std::string> factOf(const std::string& value) {
  if (value.empty()) return std::nullopt;
  return value;
}

// The bytes a body writes into a fresh stream.
fnd::Bytes bodyBytes(AnaNSObjTransToWyzBufferProtocol& body) {
  AnaWyzOutputStream os;
  body.setDataToBuffer(&os);
  return os.takeBytes();
}

}  // namespace

std::shared_ptr<NSRequestPackage> NSRequestPackage::initWithData(
    std::optional<std::string> productId, std::optional<std::string> productVersion,
    std::optional<std::string> sdkId, std::optional<std::string> sdkVersion, int cmd,
    std::shared_ptr<AnaNSObjTransToWyzBufferProtocol> sBuffer) {
  auto p = std::make_shared<NSRequestPackage>();
  p->platformId = kPlatformId;
  p->productId = std::move(productId);
  p->productVersion = std::move(productVersion);
  p->sdkId = std::move(sdkId);
  p->sdkVersion = std::move(sdkVersion);
  p->cmd = cmd;
  p->sBuffer = std::move(sBuffer);
  return p;
}

std::shared_ptr<NSRequestPackage> NSRequestPackage::fromModel(
    int cmd, std::shared_ptr<AnaNSObjTransToWyzBufferProtocol> sBuffer) {
  AnaModel* model = AnaModel::getDefualtAnaModel();
  auto p = initWithData(factOf(model->appId()), factOf(model->appVersion()), factOf(model->sdkId()),
                        factOf(model->sdkVersion()), cmd, std::move(sBuffer));
  if (auto v = factOf(model->hardwareOs())) p->hardwareOs = v;
  if (auto v = factOf(model->lumoua())) p->lumoua = v;
  if (auto v = factOf(model->appVerbuild())) p->appVerBuild = v;
  return p;
}

void NSRequestPackage::createHIXModel(common::RequestPackage* model) const {
  model->platformId = platformId;
  model->cmd = cmd;
  model->encryType = encryType;
  model->zipType = zipType;
  model->productId = textOr(productId);
  model->productVersion = textOr(productVersion);
  model->sdkId = textOr(sdkId);
  model->sdkVersion = textOr(sdkVersion);
  model->appVerBuild = textOr(appVerBuild);
  if (sBuffer) model->sBuffer = bodyBytes(*sBuffer);
  if (hardwareOs) model->hardwareOs = *hardwareOs;
  if (lumoua) model->lumoua = *lumoua;
  if (reserved) model->reserved = *reserved;
  if (bundleId) model->bundleId = *bundleId;
}

std::shared_ptr<NSResponsePackage> NSResponsePackage::initWithHIXModel(const common::ResponsePackage* model) {
  auto p = std::make_shared<NSResponsePackage>();
  p->cmd = model->cmd;
  p->result = model->result;
  p->encryType = model->encryType;
  p->zipType = model->zipType;
  p->serverTime = model->serverTime;
  p->gateWayIp = fnd::stringWithUTF8Bytes(fnd::Bytes(model->gateWayIp.begin(), model->gateWayIp.end()));
  if (p->cmd == 0) return p;
  AnaProtocolDataRegister::ResponseFactory factory =
      AnaProtocolDataRegister::sharedInstance()->getResponseObjectType(p->cmd);
  if (!factory) {
    vnyLog("ERROR: SDK internal err, not regist response analyze for type %d", p->cmd);
    return p;
  }
  std::shared_ptr<AnaLocalObjInitWithHixProtocol> body = factory();
  if (!body) {
    vnyLog("ERROR: mix data element did not implement protocol AnaLocalObjInitWithHixProtocol");
    return p;
  }
  AnaWyzInputStream is;
  is.setBuffer(model->sBuffer.data(), model->sBuffer.size());
  body->initLocalObjWithHixBuffer(&is);
  p->sBuffer = body;
  return p;
}

NSMixPackage::Entry& NSMixPackage::entryFor(int key) {
  m_hasMap = true;
  for (Entry& e : m_entries) {
    if (e.key == key) return e;
  }
  m_entries.push_back(Entry{key, nullptr, nullptr});
  return m_entries.back();
}

void NSMixPackage::setRequestBody(int key, std::shared_ptr<AnaNSObjTransToWyzBufferProtocol> body) {
  entryFor(key).request = std::move(body);
}

void NSMixPackage::setReplyBody(int key, std::shared_ptr<AnaLocalObjInitWithHixProtocol> body) {
  entryFor(key).reply = std::move(body);
}

std::shared_ptr<AnaLocalObjInitWithHixProtocol> NSMixPackage::replyBody(int key) const {
  for (const Entry& e : m_entries) {
    if (e.key == key) return e.reply;
  }
  return nullptr;
}

std::shared_ptr<AnaNSObjTransToWyzBufferProtocol> NSMixPackage::requestBody(int key) const {
  for (const Entry& e : m_entries) {
    if (e.key == key) return e.request;
  }
  return nullptr;
}

void NSMixPackage::clear() {
  m_entries.clear();
  m_hasMap = false;
}

void NSMixPackage::setDataToBuffer(AnaWyzOutputStream* jout) {
  if (!jout) {
    vnyLog("ERROR: setDataToBuffer meet nil jout");
    return;
  }
  std::map<int, analyticsoyb::WyzBytes> model;
  createHIXModle(&model);
  jout->write(model, 0);
}

void NSMixPackage::createHIXModle(std::map<int, analyticsoyb::WyzBytes>* model) const {
  if (!m_hasMap) return;
  for (const Entry& e : m_entries) {
    if (!e.request) {
      vnyLog("ERROR: mix data element did not implement protocol AnaNSObjTransToWyzBufferProtocol");
      continue;
    }
    (*model)[e.key] = bodyBytes(*e.request);
  }
}

void NSMixPackage::initLocalObjWithHixBuffer(AnaWyzInputStream* jin) {
  if (!jin) return;
  std::map<int, analyticsoyb::WyzBytes> model;
  try {
    jin->read(model, 0, true);
  } catch (const std::exception& e) {
    vnyLog("ERROR: got AnaCommonStrategyProcesser processResponse exception %s", e.what());
    return;
  }
  initWithMXHIXModel(model);
}

NSMixPackage& NSMixPackage::initWithMXHIXModel(const std::map<int, analyticsoyb::WyzBytes>& model) {
  m_entries.clear();
  m_hasMap = true;
  for (const auto& kv : model) {
    AnaProtocolDataRegister::ResponseFactory factory =
        AnaProtocolDataRegister::sharedInstance()->getResponseObjectType(kv.first);
    if (!factory) continue;
    std::shared_ptr<AnaLocalObjInitWithHixProtocol> body = factory();
    if (!body) {
      vnyLog("ERROR: mix data element did not implement protocol AnaLocalObjInitWithHixProtocol");
      continue;
    }
    const analyticsoyb::WyzBytes& bytes = kv.second;
    AnaWyzInputStream is;
    is.setBuffer(bytes.data(), bytes.size());
    body->initLocalObjWithHixBuffer(&is);
    setReplyBody(kv.first, body);
  }
  return *this;
}

void NSMixPackage::addUploadElements(const AnaRecordList& records) {
  AnaProtocolDataRegister* reg = AnaProtocolDataRegister::sharedInstance();
  std::vector<int> keys = reg->getRequestObjectTypeKeys();
  if (records.empty() || keys.empty()) return;
  m_hasMap = true;
  for (int key : keys) {
    AnaProtocolDataRegister::RequestFactory factory = reg->getRequestObjectType(key);
    std::shared_ptr<AnaNSObjTransToWyzBufferProtocol> body = factory ? factory() : nullptr;
    auto holder = std::dynamic_pointer_cast<AnaPkgElementsProtocol>(body);
    if (!holder) continue;
    holder->addPkgElements(records);
    setRequestBody(key, body);
  }
}

AnaRecordList NSMixPackage::getUploadElements() const {
  AnaRecordList out;
  for (const Entry& e : m_entries) {
    auto holder = std::dynamic_pointer_cast<AnaPkgElementsProtocol>(e.request);
    if (!holder) continue;
    AnaRecordList part = holder->getPkgElements();
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

AnaProtocolDataRegister* AnaProtocolDataRegister::sharedInstance() {
  static AnaProtocolDataRegister* reg = new AnaProtocolDataRegister;
  return reg;
}

void AnaProtocolDataRegister::registResponseObjectType(ResponseFactory factory, int key) {
  if (!factory) return;
  std::lock_guard<std::mutex> guard(m_lock);
  m_response[key] = std::move(factory);
}

void AnaProtocolDataRegister::registRequestObjectType(RequestFactory factory, int key) {
  if (!factory) return;
  std::lock_guard<std::mutex> guard(m_lock);
  m_request[key] = std::move(factory);
}

AnaProtocolDataRegister::ResponseFactory AnaProtocolDataRegister::getResponseObjectType(int key) const {
  std::lock_guard<std::mutex> guard(m_lock);
  auto it = m_response.find(key);
  return it == m_response.end() ? ResponseFactory() : it->second;
}

AnaProtocolDataRegister::RequestFactory AnaProtocolDataRegister::getRequestObjectType(int key) const {
  std::lock_guard<std::mutex> guard(m_lock);
  auto it = m_request.find(key);
  return it == m_request.end() ? RequestFactory() : it->second;
}

std::vector<int> AnaProtocolDataRegister::getRequestObjectTypeKeys() const {
  std::lock_guard<std::mutex> guard(m_lock);
  std::vector<int> keys;
  for (const auto& kv : m_request) keys.push_back(kv.first);
  return keys;
}

void AnaProtocolDataRegister::resetForTesting() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_response.clear();
  m_request.clear();
}

}  // namespace vny

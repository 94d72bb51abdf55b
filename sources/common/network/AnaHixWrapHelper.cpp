#include "sources/common/network/AnaHixWrapHelper.h"

#include <atomic>
#include <exception>

#include "sources/common/model/NSRequestPackage.h"
#include "sources/common/model/common.h"
#include "sources/common/utils/AnaEncryptUtil.h"
#include "sources/common/utils/AnaErrorPopulator.h"
#include "sources/common/utils/AnaLog.h"
#include "sources/common/utils/HixPacket.h"

namespace vny {

const char* const STATUS_RESULT_CODE = "STATUS_RESULT_CODE";
const char* const STATUS_RESULT_DESC = "STATUS_RESULT_DESC";

namespace {

const int kNoStep = -1;
const int kGzip = 2;
const int kDes = 1;
const char* const kRequestTypeName = "common.RequestPackage";

// Envelopes count up from 0 for the process; two packers at once may take
// one number twice, which nothing depends on.
std::atomic<int> g_requestId{0};

void packFailure(fnd::NSError* error, int code, const std::string& description) {
  AnaErrorPopulator::populateError(error, code, description);
}

std::string formatted(const char* format, const char* text) {
  char buf[512];
  std::snprintf(buf, sizeof buf, format, text);
  return buf;
}

}  // namespace

int AnaHixWrapHelper::nextRequestId() { return g_requestId; }

std::optional<fnd::Bytes> AnaHixWrapHelper::createReqData(
    const std::shared_ptr<NSRequestPackage>& package, const std::optional<std::string>& reqKey,
    const std::optional<std::string>& reqService, const std::optional<std::string>& reqFunc, int zipAlg,
    int encAlg, const std::optional<std::string>& encKey, fnd::NSError* error) {
  if (!reqKey) {
    packFailure(error, kAnaErrNilArgument, "error requestKey is nil ");
    return std::nullopt;
  }
  if (!reqService) {
    packFailure(error, kAnaErrNilArgument, "error requestService is nil ");
    return std::nullopt;
  }
  if (!reqFunc) {
    packFailure(error, kAnaErrNilArgument, "error requestFunc is nil ");
    return std::nullopt;
  }
  common::RequestPackage model;
  try {
    if (package) package->createHIXModel(&model);
  } catch (const std::exception& e) {
    vnyLog("ERROR: create hix request protocol meet crash %s", e.what());
    packFailure(error, kAnaErrException, formatted("error create req hix model %s", e.what()));
    return std::nullopt;
  }
  if (!model.sBuffer.empty()) {
    // Only a cipher left to the packer takes the default key; a named
    // cipher without its key cannot seal the body.
    std::optional<std::string> key = encKey;
    if (encAlg == kNoStep) key = anaDefaultEncKey();
    if (zipAlg == kNoStep) zipAlg = kGzip;
    if (encAlg == kNoStep) encAlg = kDes;
    const fnd::Bytes& body = model.sBuffer;
    AnaZip* zipper = AnaZipUtil::getAnaZipUtil(zipAlg);
    if (!zipper) {
      packFailure(error, kAnaErrUtil, "error got zip util");
      return std::nullopt;
    }
    std::optional<fnd::Bytes> zipped = zipper->zip(body);
    model.zipType = char(zipAlg);
    AnaEncrypt* cipher = AnaEncryptUtil::getEncrypt(encAlg);
    if (!cipher) {
      packFailure(error, kAnaErrUtil, "error got encrypt util");
      return std::nullopt;
    }
    std::optional<fnd::Bytes> sealed;
    if (key) sealed = cipher->encrypt(zipped ? *zipped : body, *key);
    model.encryType = char(encAlg);
    if (!sealed) {
      vnyLog("ERROR: error encrypt or zip data");
      packFailure(error, kAnaErrUtil, "error encrypt or zip data");
      return std::nullopt;
    }
    model.sBuffer = std::move(*sealed);
  }
  try {
    analyticshix::HixPacket packet;
    packet.iRequestId = g_requestId++;
    packet.sServiceName = *reqService;
    packet.sFuncName = *reqFunc;
    packet.put(*reqKey, model);
    std::string encoded;
    packet.encode(encoded);
    return fnd::Bytes(encoded.begin(), encoded.end());
  } catch (const std::exception& e) {
    vnyLog("ERROR: create hix request protocol meet crash %s", e.what());
    packFailure(error, kAnaErrException, formatted("error encode req packet %s", e.what()));
    return std::nullopt;
  }
}

int AnaHixWrapHelper::createRespPkg(common::ResponsePackage* model, const fnd::Bytes& data,
                                    const std::optional<std::string>& rspKey,
                                    const std::optional<std::string>& encPubKey, fnd::NSError* error) {
  if (!rspKey) {
    packFailure(error, kAnaErrNilArgument, "error requestKey is nil ");
    return -1;
  }
  try {
    analyticshix::HixPacket packet;
    packet.decode(reinterpret_cast<const char*>(data.data()), data.size());
    packet.get(*rspKey, *model);
  } catch (const std::exception& e) {
    vnyLog("ERROR: create hix response protocol meet crash %s", e.what());
    packFailure(error, kAnaErrException, formatted("error decode rsp packet %s", e.what()));
    return -1;
  }
  if (model->sBuffer.empty()) return 0;
  const fnd::Bytes& body = model->sBuffer;
  std::optional<fnd::Bytes> result = body;
  bool applied = false;
  if (model->encryType != kNoStep) {
    AnaEncrypt* cipher = AnaEncryptUtil::getEncrypt(model->encryType);
    if (!cipher) {
      packFailure(error, kAnaErrUtil, "error got encrypt util");
      return -1;
    }
    result = cipher->decrypt(body, encPubKey ? *encPubKey : anaDefaultEncPubKey());
    applied = true;
  }
  if (model->zipType != kNoStep) {
    if (!result) result = body;
    AnaZip* zipper = AnaZipUtil::getAnaZipUtil(model->zipType);
    if (!zipper) {
      packFailure(error, kAnaErrUtil, "error got zip util");
      return -1;
    }
    result = zipper->unzip(*result);
    applied = true;
  }
  if (result) {
    model->sBuffer = std::move(*result);
    return 0;
  }
  if (applied) {
    // The body stays as it came; the error tells the caller the reply failed.
    vnyLog("ERROR: error decrypt or unzip data");
    packFailure(error, kAnaErrUtil, "error encrypt or zip data");
  }
  return 0;
}

std::shared_ptr<NSResponsePackage> AnaHixWrapHelper::createRspData(
    const fnd::Bytes& data, const std::optional<std::string>& rspKey,
    const std::optional<std::string>& encPubKey, fnd::NSError* error) {
  common::ResponsePackage model;
  // The result is not read: the error place tells a failed reply, and the
  // package goes on with whatever was decoded.
  createRespPkg(&model, data, rspKey, encPubKey, error);
  try {
    return NSResponsePackage::initWithHIXModel(&model);
  } catch (const std::exception& e) {
    vnyLog("ERROR: create hix response protocol meet crash %s", e.what());
    packFailure(error, kAnaErrException, formatted("error create rsp local model %s", e.what()));
    return nullptr;
  }
}

}  // namespace vny

#include "sources/crashhandler/model/AnaSummaryInfo.h"

#include "compat/foundation/Text.h"
#include "sources/common/utils/AnaLog.h"
#include "sources/crashhandler/model/ExpText.h"
#include "sources/crashhandler/model/userinfo.h"

namespace vny {

void AnaSummaryInfo::createHIXModel(userinfo::SummaryInfo* model) const {
  model->startTime = startTime;
  model->startType = char(startType & 0xff);
  putText(lumoua, model->lumoua);
  putText(proc, model->proc);
}

void AnaSummaryInfo::initWithHIXModel(const userinfo::SummaryInfo* model) {
  startTime = model->startTime;
  startType = model->startType;
  lumoua = textOf(model->lumoua);
  proc = textOf(model->proc);
}

std::optional<Bytes> AnaSummaryInfo::encodeData() const {
  userinfo::SummaryInfo s;
  createHIXModel(&s);
  AnaWyzOutputStream os;
  s.writeTo(os);
  return os.takeBytes();
}

bool AnaSummaryInfo::setEncodeData(const Bytes& data) {
  userinfo::SummaryInfo s;
  AnaWyzInputStream is;
  is.setBuffer(data.data(), data.size());
  s.readFrom(is);
  initWithHIXModel(&s);
  return true;
}

void AnaUserInfoPackage::createHIXModel(userinfo::UserInfoPackage* model) const {
  model->type = char(type & 0xff);
  putText(guid, model->guid);
  putText(proceName, model->proceName);
  putText(imei, model->imei);
  putText(mac, model->mac);
  if (summaryInfos) {
    for (const auto& s : *summaryInfos) {
      if (!s) continue;
      userinfo::SummaryInfo one;
      s->createHIXModel(&one);
      model->summaryInfos.push_back(one);
    }
  }
  if (valueMap) {
    for (const auto& entry : *valueMap) {
      if (!entry.first.isString()) continue;
      std::string text;
      if (entry.second.isString())
        text = entry.second.stringValue();
      else if (entry.second.isNumber() && !entry.second.isBool())
        text = entry.second.stringValue();
      else
        continue;
      model->valueMap[entry.first.stringValue()] = fnd::Bytes(text.begin(), text.end());
    }
  }
}

void AnaUserInfoPackage::setDataToBuffer(AnaWyzOutputStream* jout) {
  if (!jout) {
    vnyLog("ERROR: AnaUserInfoPackage setDataToBuffer meet nil jout");
    return;
  }
  userinfo::UserInfoPackage p;
  createHIXModel(&p);
  p.writeTo(*jout);
}

}  // namespace vny

#include "sources/eventrecord/model/NSOltanPackage.h"

#include <exception>

#include "sources/common/utils/AnaLog.h"
#include "sources/eventrecord/model/oltan.h"

namespace vny {

void NSOltanPackage::createHIXModel(oltan::IOSOLTanPackage* model) const {
  model->oLTAN = oLTAN.value_or("");
  model->vendorId = vendorId.value_or("");
  model->mac = mac.value_or("");
  model->advId = advId.value_or("");
  model->guid = guid.value_or("");
  model->openuuid = openuuid.value_or("");
}

void NSOltanPackage::initWithHIXModel(const oltan::IOSOLTanPackage& model) { oLTAN = model.oLTAN; }

void NSOltanPackage::setDataToBuffer(AnaWyzOutputStream* jout) {
  if (!jout) {
    vnyLog("ERROR: NSOltanPackage setDataToBuffer meet nil jout");
    return;
  }
  oltan::IOSOLTanPackage model;
  createHIXModel(&model);
  model.writeTo(*jout);
}

void NSOltanPackage::initLocalObjWithHixBuffer(AnaWyzInputStream* jin) {
  oltan::IOSOLTanPackage model;
  if (jin) {
    try {
      model.readFrom(*jin);
    } catch (const std::exception& e) {
      vnyLog("ERROR: got NSOltanPackage initLocalObjWithHixBuffer exception %s", e.what());
    }
  }
  // Whatever tag 0 held ("" when it was not read).
  oLTAN = model.oLTAN;
}

}  // namespace vny

#include "sources/crashhandler/model/NSAssertUploadPackage.h"

#include "sources/common/utils/AnaLog.h"
#include "sources/crashhandler/model/ExpText.h"
#include "sources/crashhandler/model/exceptionupload.h"

namespace vny {

void NSAssertDetailInfo::createHIXModel(exceptionupload::AssertDetailInfo* model) const {
  model->assertTime = assertTime;
  putText(message, model->message);
  putText(apn, model->apn);
  putText(threadStacks, model->threadStacks);
  if (runInfo) runInfo->createHIXModel(&model->runInfo);
}

void NSMergedAssertInfo::createHIXModel(exceptionupload::MergedAssertInfo* model) const {
  if (!assertDetails || !assertName) return;
  for (const auto& d : *assertDetails) {
    if (!d) continue;
    exceptionupload::AssertDetailInfo one;
    d->createHIXModel(&one);
    model->assertDetails.push_back(one);
  }
  if (attachments) {
    for (const auto& a : *attachments) {
      if (!a) continue;
      exceptionupload::Attachment one;
      a->createHIXModel(&one);
      model->attachments.push_back(one);
    }
  }
  putText(assertName, model->assertName);
  putText(processName, model->processName);
  putText(callStack, model->callStack);
}

void NSAssertUploadPackage::createHIXModel(exceptionupload::AssertPackage* model) const {
  if (!mergetAssertList) return;
  for (const auto& g : *mergetAssertList) {
    if (!g) continue;
    exceptionupload::MergedAssertInfo one;
    g->createHIXModel(&one);
    model->mergetAssertList.push_back(one);
  }
  if (contactInfo) contactInfo->createHIXModel(&model->contactInfo);
  if (mobileInfo) mobileInfo->createHIXModel(&model->mobileInfo);
  if (appInfos) {
    for (const auto& a : *appInfos) {
      if (!a) continue;
      exceptionupload::AppInfo one;
      a->createHIXModel(&one);
      model->appInfos.push_back(one);
    }
  }
}

void NSAssertUploadPackage::setDataToBuffer(AnaWyzOutputStream* jout) {
  if (!jout) {
    vnyLog("ERROR: NSAssertUploadPackage setDataToBuffer meet nil jout");
    return;
  }
  exceptionupload::AssertPackage p;
  createHIXModel(&p);
  p.writeTo(*jout);
}

}  // namespace vny

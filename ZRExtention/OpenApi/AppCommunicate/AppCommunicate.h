// The pasteboards of the Tavvi link: "tavvi_data" holds one command record
// per app id and "tavvi_file" the attachment before system 7; from 7 on the
// record, attachment inside, travels on the general pasteboard. Every value
// is a binary property list (or the raw attachment) under the type
// "content". Reading a record consumes the whole board. On the general
// pasteboard only the type "content" is written or emptied: what else the
// user copied stays.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "ZRExtention/OpenApi/AppCommunicate/AppCommunicateData.h"
#include "compat/foundation/Value.h"

namespace fnd {
class UIPasteboard;
}

namespace tavvi {

extern const char* const kTavviPasteboardType;  // "content"

class AppCommunicate {
 public:
  static std::string getDataPasteboardName() { return "tavvi_data"; }
  static std::string getFilePasteboardName() { return "tavvi_file"; }
  static fnd::UIPasteboard* getDataPasteboard();
  static fnd::UIPasteboard* getFilePasteboard();
  static fnd::UIPasteboard* getDataPasteboardForiOS7Plus();

  static std::optional<fnd::Dictionary> propertyListForAllApp();
  static std::optional<fnd::Dictionary> propertyListForAllAppForiOS7Plus();
  static std::optional<fnd::Dictionary> propertyListForAppID(const std::string& appId);
  static std::optional<fnd::Dictionary> propertyListForAppIDForiOS7Plus(const std::string& appId);
  static bool setPropertyList(const fnd::Dictionary& list, const std::string& appId);
  static bool setPropertyListForiOS7Plus(const fnd::Dictionary& list, const std::string& appId);
  static bool setFileData(const std::optional<fnd::Bytes>& data, const std::string& appId);
  static fnd::Bytes fileDataForAppID(const std::string& appId);

  static bool setAppCommunicateData(const AppCommunicateData* record, const std::string& appId);
  static std::unique_ptr<AppCommunicateData> appCommunicateDataForAppID(const std::string& appId);
};

}  // namespace tavvi

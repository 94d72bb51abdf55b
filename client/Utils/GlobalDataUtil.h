// The directory server's zone-list reply, kept Wyz-encoded in the system
// object's bundle between the start-up, login and zone screens.
#pragma once

namespace DirSvrClientProto {
struct TGetZoneListRsp;
}

namespace zelframe {

class Bundle;

class GlobalDataUtil {
 public:
  static const char* const KEY_ZONELIST;  // "KEY_ZONELIST"

  // The bundle the record goes to: the system object registers its own;
  // until then a bundle of the process's.
  static void setBundle(Bundle* bundle);
  static Bundle* bundle();

  static void putZoneListData(const DirSvrClientProto::TGetZoneListRsp* reply);
  // Decoded from the stored bytes, or the defaults when none are stored;
  // the serialiser's decoding errors reach the caller.
  static DirSvrClientProto::TGetZoneListRsp getZoneListData();
};

}  // namespace zelframe

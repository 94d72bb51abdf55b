#include "client/Utils/GlobalDataUtil.h"

#include "client/Protocol/DirSvrClientProto.h"
#include "client/Utils/Bundle.h"

namespace zelframe {

const char* const GlobalDataUtil::KEY_ZONELIST = "KEY_ZONELIST";

namespace {
Bundle* g_bundle = nullptr;

Bundle* processBundle() {
  static Bundle instance;
  return &instance;
}
}  // namespace

void GlobalDataUtil::setBundle(Bundle* b) { g_bundle = b; }

Bundle* GlobalDataUtil::bundle() { return g_bundle ? g_bundle : processBundle(); }

void GlobalDataUtil::putZoneListData(const DirSvrClientProto::TGetZoneListRsp* reply) {
  if (!reply) return;
  oyb::WyzWriter os;
  reply->writeTo(os);
  bundle()->setVoidForKey(KEY_ZONELIST, os.getBuffer(), static_cast<int>(os.getLength()));
}

DirSvrClientProto::TGetZoneListRsp GlobalDataUtil::getZoneListData() {
  DirSvrClientProto::TGetZoneListRsp reply;
  int size = 0;
  const void* data = bundle()->getVoidForKey(KEY_ZONELIST, size, nullptr);
  if (data) {
    oyb::WyzReader is(data, static_cast<size_t>(size));
    reply.readFrom(is);
  }
  return reply;
}

}  // namespace zelframe

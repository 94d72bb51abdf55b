// The HTTP reply envelope as the communication manager reads it: only the
// serialiser's errors may come out; what reads is written and read back
// unchanged.
#include <cstdint>
#include <cstdlib>

#include "client/MsgMgr/MsgEncoder.h"
#include "client/Protocol/HttpProto.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HttpProto::THttpComm env;
  try {
    zelframe::readHttpEnvelope(data, size, env);
  } catch (const oyb::WyzException&) {
    return 0;
  }
  oyb::WyzWriter os;
  env.writeTo(os);
  HttpProto::THttpComm back;
  zelframe::readHttpEnvelope(os.getBuffer(), os.getLength(), back);
  if (!(back == env)) std::abort();
  return 0;
}

// The push client's frame decoder and reply messages: any bytes, whole and
// in pieces, through the frame reader, then each frame's message as every
// reply structure of the push protocol.
#include <cstdint>
#include <algorithm>
#include <cstdlib>

#include "KP-SDK/KPWyz.h"
#include "KP-SDK/dorn_client/DornClient.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kp::KPFrameReader reader;
  size_t piece = size ? 1 + data[0] % 7 : 1;
  for (size_t at = 0; at < size; at += piece) {
    reader.append(kp::Bytes(data + at, data + std::min(size, at + piece)));
    while (auto frame = reader.next()) {
      auto message = kp::KPWyz::fromFullWyzData(*frame);
      if (!message) continue;
      (void)kp::KPDornRegisterRsp::objectFromData(*message);
      (void)kp::KPDornReconnectRsp::objectFromData(*message);
      (void)kp::KPDornUnregisterRsp::objectFromData(*message);
      (void)kp::KPDornPushClickRsp::objectFromData(*message);
    }
  }
  (void)kp::KPDornReconnectRsp::objectFromData(kp::Bytes(data, data + size));
  return 0;
}

// A request as its builder made it, without what only the moment it goes
// decides: its sequence and, for the game server, the dialog id.
#pragma once
#include <cstdint>
#include <vector>

namespace zelframe {

struct FramedRequest {
  int id = 0;
  int svrMsgType = 0;
  int service = 0;
  int16_t flag = 0;
  int16_t dialogId = 0;  // used again for the directory and the booking only
  uint32_t uin = 0;
  bool encipher = false;
  std::vector<unsigned char> payload;
};

}  // namespace zelframe

#include "client/Protocol/ServerResult.h"

namespace GameSvrClientProto {

std::string etos(const E_SVR_RET& code) {
  switch (code) {
#define GAME_SVR_RET_NAME(value, name) \
  case E_SVR_RET_##name: return "E_SVR_RET_" #name;
    GAME_SVR_RET_CODES(GAME_SVR_RET_NAME)
#undef GAME_SVR_RET_NAME
  }
  return std::string();
}

}  // namespace GameSvrClientProto

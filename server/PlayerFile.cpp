#include "server/PlayerFile.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "client/Protocol/WyzStream.h"

namespace zeltest {

bool readLoginReplyFile(const std::string& path, GameSvrClientProto::TUserLoginRsp& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    oyb::WyzReader is(bytes.data(), bytes.size());
    out.readFrom(is);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool readPlayerFile(const std::string& path, HeroService::Player& out) {
  GameSvrClientProto::TUserLoginRsp rsp;
  if (!readLoginReplyFile(path, rsp)) return false;
  out = HeroService::playerOf(rsp.stUserInfo);
  return true;
}

}  // namespace zeltest

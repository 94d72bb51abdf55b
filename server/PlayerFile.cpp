#include "server/PlayerFile.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "client/Protocol/WyzStream.h"

namespace zeltest {

bool readPlayerFile(const std::string& path, HeroService::Player& out) {
  return readPlayerFile(path, out, nullptr);
}

bool readPlayerFile(const std::string& path, HeroService::Player& out, HeroService::Purse* purse) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  GameSvrClientProto::TUserLoginRsp rsp;
  try {
    oyb::WyzReader is(bytes.data(), bytes.size());
    rsp.readFrom(is);
  } catch (const std::exception&) {
    return false;
  }
  out = HeroService::playerOf(rsp.stUserInfo);
  if (purse) *purse = HeroService::purseOf(rsp.stUserInfo);
  return true;
}

}  // namespace zeltest

#include "server/PlayerFile.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "client/Protocol/WyzStream.h"

namespace zeltest {

bool readLoginFile(const std::string& path, GameSvrClientProto::TUserLoginRsp& out) {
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

bool readLoginFile(const std::string& path, GameSvrClientProto::TGameLoginUserInfo& out) {
  GameSvrClientProto::TUserLoginRsp rsp;
  if (!readLoginFile(path, rsp)) return false;
  out = rsp.stUserInfo;
  return true;
}

bool readPlayerFile(const std::string& path, HerosService::Player& out) {
  return readPlayerFile(path, out, nullptr);
}

bool readPlayerFile(const std::string& path, HerosService::Player& out, HerosService::Purse* purse) {
  GameSvrClientProto::TGameLoginUserInfo login;
  if (!readLoginFile(path, login)) return false;
  out = HerosService::playerOf(login);
  if (purse) *purse = HerosService::purseOf(login);
  return true;
}

}  // namespace zeltest

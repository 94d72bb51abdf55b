// Reply packets framed as the game server frames them, for the decoder's tests.
#pragma once
#include <stdexcept>
#include <string>

#include "support/wyz/WyzTestBytes.h"
#include "base/util/CCrypt.h"

namespace zelframe {

using wyztest::Bytes;

inline const std::string kKey = "0123456789abcdefXYZ";  // longer than 16: the front counts

inline void be16(Bytes& b, int v) {
  b.push_back(uint8_t(v >> 8));
  b.push_back(uint8_t(v));
}
inline void be32(Bytes& b, long v) {
  be16(b, int(v >> 16));
  be16(b, int(v));
}

// A packet as the server frames it: length, client/server head, then the
// message head, body length and body, enciphered when asked.
inline Bytes packet(int msgId, const Bytes& body, bool encrypted = false, int dialogId = 7, int sequence = 1,
                    int uin = 1234, int service = 180, int svrType = 0) {
  Bytes rest;
  be16(rest, msgId);
  be16(rest, svrType);
  be32(rest, sequence);
  rest.push_back(0);
  rest.push_back(uint8_t(service));
  be16(rest, 0xFFFF);
  be16(rest, service == 180 ? 1 : 0xFFFF);
  be16(rest, int(body.size()) + 2);
  rest.insert(rest.end(), body.begin(), body.end());
  if (encrypted) {
    CCrypt crypt;
    crypt.SetArith(0, 0);
    crypt.SetKey(reinterpret_cast<const unsigned char*>(kKey.data()), 16);
    Bytes out(rest.size() + 32);
    int n = int(out.size());
    crypt.Encrypt(rest.data(), int(rest.size()), out.data(), n);
    out.resize(size_t(n));
    rest = out;
  }
  Bytes p;
  be16(p, 0);
  be16(p, 0);
  be32(p, sequence);
  be16(p, dialogId);
  be32(p, uin);
  const std::string option = encrypted ? "opt" : "";
  p.push_back(encrypted ? 0x11 : 0);
  p.push_back(uint8_t(option.size()));
  p.insert(p.end(), option.begin(), option.end());
  p.insert(p.end(), rest.begin(), rest.end());
  if (p.size() > 0xFFFF) throw std::length_error("packet over 65535 bytes");
  p[0] = uint8_t(p.size() >> 8);
  p[1] = uint8_t(p.size());
  return p;
}

}  // namespace zelframe

// Writes each fixture fight's campaign reply, as the server sends it, to
// <dir>/<fixture>: the seeds of the fight_sequence target.
#include <cstdio>
#include <fstream>
#include <string>

#include "server/FightFixtures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fight_sequence_seeds DIR\n");
    return 2;
  }
  for (const std::string& name : zeltest::fightFixtureNames()) {
    GameSvrClientProto::TPVERsp rsp;
    std::string why;
    if (!zeltest::fightFixtureReply(name, rsp, &why)) {
      std::fprintf(stderr, "%s\n", why.c_str());
      return 1;
    }
    oyb::WyzWriter os;
    rsp.writeTo(os);
    std::ofstream(std::string(argv[1]) + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(os.getBuffer()), std::streamsize(os.getLength()));
  }
  return 0;
}

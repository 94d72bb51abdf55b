// The game login as the local server plays it: the router booking's reply,
// the game login (GameLogin) with a whole player (the demo login, --player) or
// the bare default, and the modes of the road: a new account that must
// create its lord first (result 5 with name lists, then LordCreation with "name
// taken" and success), a fixed result code, silence (the client's reply
// time-out) and a short key lifetime (an expired key).
#pragma once
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client/Protocol/GameSvrClientProto.h"
#include "client/Protocol/GameSvrClientReqHeroes.h"
#include "client/Protocol/Messages.h"

namespace zeltest {

class RunServices;

class GameTestServer;
struct GamePacket;
class PlayerWorld;

class LoginService {
 public:
  static constexpr int kLordCreationId = msg::LordCreation::kId;

  struct Options {
    // The player of a successful login; its account number is the request's.
    GameSvrClientProto::TUserLoginRsp player;
    int loginReturn = 0;
    // Accounts without a lord until they create one.
    bool newAccount = false;
    // The proposals of the name lists (UTF-8 here, GBK on the wire).
    std::vector<std::string> maleNames = {"赵云", "马超"};
    std::vector<std::string> femaleNames = {"小乔", "孙尚香"};
    // Nicknames someone has already (the server's "name taken").
    std::set<std::string> takenNames = {"taken"};
    // GameLogin is read but never answered.
    bool silent = false;
    // The key lifetime the login reply names (tag 31), seconds; 0: none.
    int keyLifetime = 0;
    // Where the activities' web pages are (the file server's address): an
    // activity page address on kActivityPageHost is moved there.
    std::string activityPageBase;
  };
  static constexpr const char* kActivityPageHost = "http://127.0.0.1/";

  explicit LoginService(const Options& options);
  // The player of a successful login is the world's as it stands (in
  // place of options.player), and a created lord's name goes to it.
  LoginService(const Options& options, PlayerWorld& world);
  // In a run: its options, over its world.
  explicit LoginService(RunServices& run);
  // Answers GameLogin and LordCreation on `server` from now on.
  void install(GameTestServer& server);

  // The file server's address, once it listens (Options::activityPageBase).
  void setActivityPageBase(const std::string& base);

  // Accounts that created their lord, and the names they took.
  std::vector<std::string> createdNames() const;

 private:
  // The rules of its requests; the account is the packet's (nothing
  // answers a silent login).
  std::optional<msg::GameLogin::Reply> login(const msg::GameLogin::Request& req, const GamePacket& p);
  msg::LordCreation::Reply lordCreation(const msg::LordCreation::Request& lord, const GamePacket& p);

  GameSvrClientProto::TUserLoginRsp loginReply(uint32_t uin);
  GameSvrClientProto::TCustomHeroInitRsp createLord(uint32_t uin,
                                                    const GameSvrClientProto::TCustomHeroInitReq& req);

  Options m_options;
  PlayerWorld* m_world = nullptr;
  mutable std::mutex m_lock;
  std::set<uint32_t> m_created;
  std::vector<std::string> m_names;
};

}  // namespace zeltest

// Garrisoning a friend's city (18078) over the run's friend book
// (server/FriendBook.h): the player joins the friend's garrison while
// places last; the reply gives every friend's garrison numbers.
#pragma once
#include "client/Protocol/Messages.h"

namespace zeltest {

class RunServices;

class FriendBook;
class GameTestServer;
class PlayerWorld;

class FriendGarrisonService {
 public:
  FriendGarrisonService(PlayerWorld& world, FriendBook& book) : m_world(world), m_book(book) {}
  void install(GameTestServer& server);
  // In a run: its friends.
  explicit FriendGarrisonService(RunServices& run);

 private:
  // The rule of its request.
  msg::GarrisonFriendCity::Reply garrisonFriendCity(const msg::GarrisonFriendCity::Request& req,
                                                    GameSvrClientProto::TGameLoginUserInfo& u);

  PlayerWorld& m_world;
  FriendBook& m_book;
};

}  // namespace zeltest

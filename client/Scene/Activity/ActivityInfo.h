// One event activity as the list shows it, made from the login reply's
// record: its jump target, picture, weight, web address and texts.
#pragma once
#include <string>

#include "ZEL_Framework/framework/script/toluaref.h"
#include "client/Protocol/GameSvrClientProto.h"

namespace zelframe {

// Jump targets of a row's button (0: none).
enum ActivityJumpType {
  ACTIVITY_JUMP_NONE = 0,
  ACTIVITY_JUMP_SHOP_HIRE = 1,
  ACTIVITY_JUMP_SHOP_GOODS = 2,
  ACTIVITY_JUMP_SHOP_VIP = 3,
  ACTIVITY_JUMP_BAG_ITEMS = 6,
  ACTIVITY_JUMP_BAG_GIFTS = 7,
  ACTIVITY_JUMP_WEB = 8,
};

// Scripts may hold a record of the model's list by address: its death (the
// model's next rebuild) clears their boxes.
struct ActivityInfo : zelscript::TrackedRecord {
  int activityType = ACTIVITY_JUMP_NONE;
  int activityId = 0;  // the record's place in the login reply's list
  std::string pictureFilePath;
  int weight = 0;
  std::string url;
  std::string title;        // GBK
  std::string description;  // GBK, may hold rich-text mark-up

  // Everything but activityId, which the caller sets.
  void updateData(const GameSvrClientProto::TActivityMsg& msg);

  // The jump type and the web address an expand text names: its leading
  // integer, or for 0 the web page between the first "[" and the last "]".
  // Only an http or https address is kept: the text comes from the server.
  static void parseExpand(const std::string& expand, int& type, std::string& url);
  // The leading integer of a text as atoi reads it, saturated; 0 when no
  // digit comes first.
  static int leadingInt(const std::string& text);
  // "http://..." or "https://...", in any case.
  static bool isWebAddress(const std::string& url);
  // A picture name joined to the activity folder must stay in it: a plain
  // file name, no folder part, no "." or "..".
  static bool isPlainFileName(const std::string& name);
};

}  // namespace zelframe

#include "client/Scene/MainScene/PlayerInfo.h"

namespace zelframe {

PlayerInfo::PlayerInfo() {}
PlayerInfo::~PlayerInfo() {}
void PlayerInfo::updateSelf(void*) {}
void PlayerInfo::init() {}
void PlayerInfo::initHead() {}
void PlayerInfo::initLevel() {}
void PlayerInfo::initEconomy() {}
void PlayerInfo::initStrength() {}
ImageNumber* PlayerInfo::makeImageTextProto(opoint&, osize&) { return nullptr; }
bool PlayerInfo::groupItemAction(ZelNode*, ZelNode*) { return true; }

}  // namespace zelframe

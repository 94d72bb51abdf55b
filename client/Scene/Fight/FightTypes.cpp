#include "client/Scene/Fight/FightTypes.h"

namespace zelframe {

const char* const kFightLogTag = "Fight";

}  // namespace zelframe

#include "client/MsgMgr/Common.h"

namespace zelframe {

int16_t Common::sDialogID = kInitialDialogID;
int Common::sAppStartPlatform = 0;

}  // namespace zelframe

#include "client/MsgMgr/Common.h"

namespace zelframe {

int16_t Common::sDialogID = kInitialDialogID;

}  // namespace zelframe

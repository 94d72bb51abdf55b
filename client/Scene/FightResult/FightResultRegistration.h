// Puts the battle's own result dialogs into the fight registry: the
// campaign's for campaign fights, the ladder's for ladder fights.
#pragma once

namespace zelframe {

void installFightResults();

}  // namespace zelframe

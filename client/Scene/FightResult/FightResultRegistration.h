// Puts the battle's own result dialogs into the fight registry: the
// campaign's for campaign fights.
#pragma once

namespace zelframe {

void installFightResults();

}  // namespace zelframe

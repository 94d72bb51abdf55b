// Gives the battle's result dialogs, below this library, their reward
// icons from the icon builder.
#pragma once

namespace zelframe {

void installFightResultIcons();

}  // namespace zelframe

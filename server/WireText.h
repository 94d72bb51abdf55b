// The one conversion of the texts the local server writes: its settings and
// flags are UTF-8, the game protocol's text is GBK. Texts that are already
// wire text (the login file's names) are written as they stand and never
// come here.
#pragma once
#include <string>

namespace zeltest {

// UTF-8 as GBK. A text that is not UTF-8 is taken to be GBK already and
// kept, so that a caller who converted first is not garbled; ASCII is the
// same in both.
std::string wireText(const std::string& utf8);

}  // namespace zeltest

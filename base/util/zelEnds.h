// The explicit end of the engine's and the game's singletons. Left to the
// exit handlers they go in the reverse order of their construction, not of
// their needs, and a destructor may walk another static that is already
// gone. So each singleton that frees others registers its end when it is
// made, and the engine's finish (after the system object) or a test
// program's end runs them, the newest first. A singleton never ended is
// simply not destroyed at exit.
#pragma once

namespace zelframe {

using EndFunction = void (*)();

// Registering an end again moves it to the newest place.
void zelAddEnd(EndFunction end);
// Runs and forgets every end, newest first; ends registered meanwhile (a
// destructor making another singleton) run too.
void zelRunEnds();
// The ends waiting (tests).
int zelPendingEnds();

}  // namespace zelframe

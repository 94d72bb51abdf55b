// The game's one source of chance: every draw of the screens, the tips and
// the battle comes from here, so that a run (setting "random.seed") or a
// test can replay the same draws.
#pragma once
#include <functional>

namespace zelframe {
namespace GameRandom {

// The next 32-bit draw. The generator is seeded on first use from the
// setting "random.seed" when it is given, else from the system's entropy.
unsigned next();
// A draw in 0 .. n - 1; 0 for n below 1.
int below(int n);
// Restarts the generator from this seed.
void seed(unsigned value);
// Replaces the generator by a function (null gives the generator back);
// tests use it to hand out chosen draws.
void setDraws(std::function<unsigned()> draws);
// Forgets the seed: the next draw seeds again as on first use.
void reset();

}  // namespace GameRandom
}  // namespace zelframe

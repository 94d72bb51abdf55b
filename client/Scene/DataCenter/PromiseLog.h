// What a screen promises its action will leave (a preview, a price, a
// stage's rewards, a feed's result), logged in the figures' keys so that a
// play's checker (scripts/play-check) holds it against what the screen and
// the local server's world hold once the action's milestone is reached:
//   figures : NAME.promised FIGURES   (what the screen held when it promised)
//   promise : NAME key=value ...      (key ends at value)
//           : NAME key=+N key=-N      (key moves by N from the promise)
// NAME is the milestone the action's result reaches (equipment-evolved).
// A later promise of the same NAME before that milestone replaces it.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace zelframe {

class Promise {
 public:
  explicit Promise(std::string milestone) : milestone_(std::move(milestone)) {}

  // A figure's key as the figure log names it: figureKey("item", 60001) is "item.60001".
  static std::string figureKey(const char* kind, long long id) {
    return std::string(kind) + "." + std::to_string(id);
  }

  Promise& endsAt(const std::string& key, long long value);   // key=value
  Promise& movesBy(const std::string& key, long long delta);  // key=+N, key=-N
  bool empty() const { return figures_.empty(); }
  std::string line() const;  // "NAME key=value ..."
  // Logs it (after the game login only, as the figures are); nothing if empty.
  void log() const;

 private:
  std::string milestone_;
  std::vector<std::pair<std::string, std::string>> figures_;
};

}  // namespace zelframe

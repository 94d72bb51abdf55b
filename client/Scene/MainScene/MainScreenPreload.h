// The main screen's pictures made ready ahead of it. While the zone screen
// waits for the player's start and the game login for its answer, each
// frame readies one of the main screen's scenes in the packages the main
// screen will load: its images decoded in one frame, uploaded and its
// layouts made in the next. The
// frame that builds the main screen finds them there. Held until dropped;
// by then the main screen holds its own.
#pragma once
#include <cstddef>
#include <vector>

namespace zelframe {

class CProject;
class CScene;

class MainScreenPreload {
 public:
  MainScreenPreload() = default;
  ~MainScreenPreload();
  MainScreenPreload(const MainScreenPreload&) = delete;
  MainScreenPreload& operator=(const MainScreenPreload&) = delete;

  // Readies the next scene; false once every scene is ready.
  bool step();
  bool done() const;

 private:
  struct Held {
    const char* package;
    CScene* scene;  // null when the package has no such scene
  };
  size_t m_next = 0;
  std::vector<Held> m_held;
  CScene* m_decoded = nullptr;  // decoded, its upload the next step
};

}  // namespace zelframe

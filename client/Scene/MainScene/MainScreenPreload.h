// The main screen's pictures made ready ahead of it. While the zone screen
// waits for the player's start and the game login for its answer, the main
// screen's scenes are readied in the packages the main screen will load:
// a worker thread decodes one scene's images while the frames upload those
// of the scene before, a share a frame in strips of rows, so that no frame
// of the zone screen carries a whole scene nor a whole large picture. The
// frame that builds the main screen finds them there (a picture still going
// up is finished at its first draw). Held until dropped; by then the main
// screen holds its own.
#pragma once
#include <atomic>
#include <cstddef>
#include <deque>
#include <string>
#include <thread>
#include <vector>

namespace zelframe {

class CProject;
class CResFile;
class CScene;
class ProxyTexture;

class MainScreenPreload {
 public:
  MainScreenPreload() = default;
  ~MainScreenPreload();
  MainScreenPreload(const MainScreenPreload&) = delete;
  MainScreenPreload& operator=(const MainScreenPreload&) = delete;

  // One frame's share of the readying; false once every scene is ready.
  bool step();
  bool done() const;

 private:
  struct Held {
    const char* package;
    CScene* scene;  // null when the package has no such scene
    bool counted;   // its images counted as used (to be given back)
  };
  void openNext();
  void takeDecoded();
  void uploadSome();
  void stopWorker();

  size_t m_next = 0;
  std::vector<Held> m_held;
  // The worker's scene (an index into m_held) and what it decodes: file
  // paths in, retained textures out; it touches nothing else.
  std::thread m_worker;
  size_t m_decoding = 0;
  bool m_busy = false;
  std::vector<std::string> m_paths;
  std::vector<ProxyTexture*> m_decoded;
  std::atomic<bool> m_workerDone{false};
  std::atomic<bool> m_cancel{false};
  // Scenes decoded and waiting for their upload, the one being uploaded and
  // its files left.
  std::deque<CScene*> m_toUpload;
  CScene* m_uploading = nullptr;
  std::vector<CResFile*> m_files;
};

}  // namespace zelframe

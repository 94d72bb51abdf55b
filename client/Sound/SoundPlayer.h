// One playable sound file over the platform's sound functions.
#pragma once
#include <string>

namespace zelframe {

class SoundPlayer {
 public:
  SoundPlayer() = default;
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  void open(const std::string& path, unsigned id);
  // Forgets path and handle without stopping the sound.
  void close();
  // Only a looping play keeps its handle; a one-shot leaves the old one.
  void play(bool loop, bool background);
  void replay();
  void stop();
  void pause();
  void resume();
  bool isPlaying() const { return m_playing; }
  unsigned getSoundID() const { return m_id; }
  void setSoundVolume(float volume);
  float getSoundVolume() const { return m_volume; }
  const std::string& getPath() const { return m_path; }
  void* getHandle() const { return m_handle; }

 private:
  std::string m_path;
  void* m_handle = nullptr;
  unsigned m_id = 0;
  bool m_loop = false;
  bool m_background = false;
  bool m_playing = false;
  float m_volume = 0.0f;
};

}  // namespace zelframe

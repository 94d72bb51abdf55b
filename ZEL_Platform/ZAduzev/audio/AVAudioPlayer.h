// The platform player for sound files that are not Ogg: mp3 decoded with
// libmpg123 into one OpenAL buffer; other formats fail to open.
#pragma once
#include <functional>
#include <string>

class AVAudioPlayer;

// Told when a player reaches the end of its last loop.
class AVAudioPlayerDelegate {
 public:
  virtual ~AVAudioPlayerDelegate() {}
  virtual void audioPlayerDidFinishPlaying(AVAudioPlayer* player, bool successfully) = 0;
};

class AVAudioPlayer {
 public:
  // Null with a description in error when the file cannot be decoded.
  static AVAudioPlayer* initWithContentsOfURL(const std::string& path, std::string* error);
  ~AVAudioPlayer();
  AVAudioPlayer(const AVAudioPlayer&) = delete;
  AVAudioPlayer& operator=(const AVAudioPlayer&) = delete;

  void setVolume(float v);
  float volume() const { return m_volume; }
  // -1 loops for ever, 0 plays once.
  void setNumberOfLoops(int n);
  int numberOfLoops() const { return m_loops; }
  void setDelegate(AVAudioPlayerDelegate* d) { m_delegate = d; }
  bool prepareToPlay();
  bool play();
  void pause();
  void stop();
  bool isPlaying();
  double duration() const { return m_duration; }
  double currentTime();
  // Calls the delegate when playing has ended; true when it had.
  bool checkFinished();

 private:
  AVAudioPlayer() {}
  std::string m_path;
  std::string m_pcm;
  int m_rate = 0;
  int m_channels = 0;
  double m_duration = 0;
  float m_volume = 1.0f;
  int m_loops = 0;
  unsigned int m_source = 0;
  unsigned int m_buffer = 0;
  bool m_prepared = false;
  bool m_started = false;
  bool m_paused = false;
  AVAudioPlayerDelegate* m_delegate = nullptr;
};

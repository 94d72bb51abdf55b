#include "client/Sound/SoundPlayer.h"

#include "ZEL_Platform/ZAduzev/audio/zelSoundApi.h"

namespace zelframe {

SoundPlayer::~SoundPlayer() { close(); }

void SoundPlayer::open(const std::string& path, unsigned id) {
  close();
  m_path = path;
  m_id = id;
  m_playing = false;
}

void SoundPlayer::close() {
  m_path.clear();
  m_handle = nullptr;
  m_playing = false;
}

void SoundPlayer::play(bool loop, bool background) {
  if (m_path.empty()) return;
  void* h = soundPlay(m_path.c_str(), loop, m_volume, background, true, false);
  if (loop) m_handle = h;
  m_playing = true;
  m_loop = loop;
  m_background = background;
}

void SoundPlayer::replay() {
  if (m_path.empty()) return;
  m_handle = soundPlay(m_path.c_str(), m_loop, m_volume, m_background, true, false);
  m_playing = true;
}

void SoundPlayer::stop() {
  if (m_handle) soundStop(m_handle);
  m_playing = false;
}

void SoundPlayer::pause() {
  if (m_handle) soundPause(m_handle);
}

void SoundPlayer::resume() {
  if (m_handle) soundResume(m_handle);
}

void SoundPlayer::setSoundVolume(float volume) {
  m_volume = volume;
  if (m_handle) soundVolume(m_handle, volume);
}

}  // namespace zelframe

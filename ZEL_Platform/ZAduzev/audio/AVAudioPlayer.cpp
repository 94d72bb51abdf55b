#include "ZEL_Platform/ZAduzev/audio/AVAudioPlayer.h"

#include <AL/al.h>
#include <mpg123.h>

#include <mutex>

namespace {
void initMpg123Once() {
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });
}
}  // namespace

AVAudioPlayer* AVAudioPlayer::initWithContentsOfURL(const std::string& path, std::string* error) {
  initMpg123Once();
  int err = MPG123_OK;
  mpg123_handle* mh = mpg123_new(nullptr, &err);
  if (!mh) {
    if (error) *error = mpg123_plain_strerror(err);
    return nullptr;
  }
  // ID3v2 tags are skipped, not parsed: parsing allocates the size the tag
  // header declares (up to 256 MiB in ten bytes) before reading it, and
  // nothing here reads the tags.
  mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_SKIP_ID3V2, 0.0);
  auto fail = [&](const char* what) -> AVAudioPlayer* {
    if (error) *error = what;
    mpg123_close(mh);
    mpg123_delete(mh);
    return nullptr;
  };
  // Only real MPEG audio: no guessing a stream out of other files.
  mpg123_param(mh, MPG123_RESYNC_LIMIT, 1024, 0.0);
  if (mpg123_open(mh, path.c_str()) != MPG123_OK) return fail("the file cannot be opened");
  long rate = 0;
  int channels = 0, enc = 0;
  if (mpg123_getformat(mh, &rate, &channels, &enc) != MPG123_OK) return fail("the file is no MPEG audio");
  mpg123_format_none(mh);
  if (mpg123_format(mh, rate, channels, MPG123_ENC_SIGNED_16) != MPG123_OK)
    return fail("unsupported sample format");
  std::string pcm;
  unsigned char buf[16384];
  for (;;) {
    size_t done = 0;
    int r = mpg123_read(mh, buf, sizeof buf, &done);
    pcm.append(reinterpret_cast<char*>(buf), done);
    if (r == MPG123_DONE) break;
    if (r == MPG123_NEW_FORMAT) continue;
    if (r != MPG123_OK) return fail("the audio data is damaged");
  }
  mpg123_close(mh);
  mpg123_delete(mh);
  if (pcm.empty() || (channels != 1 && channels != 2)) {
    if (error) *error = "the file holds no audio";
    return nullptr;
  }
  AVAudioPlayer* p = new AVAudioPlayer();
  p->m_path = path;
  p->m_pcm.swap(pcm);
  p->m_rate = static_cast<int>(rate);
  p->m_channels = channels;
  p->m_duration = static_cast<double>(p->m_pcm.size()) / (channels * 2) / rate;
  return p;
}

AVAudioPlayer::~AVAudioPlayer() {
  if (m_prepared) {
    alSourceStop(m_source);
    alDeleteSources(1, &m_source);
    alDeleteBuffers(1, &m_buffer);
  }
}

void AVAudioPlayer::setVolume(float v) {
  m_volume = v < 0 ? 0 : (v > 1 ? 1 : v);
  if (m_prepared) alSourcef(m_source, AL_GAIN, m_volume);
}

void AVAudioPlayer::setNumberOfLoops(int n) {
  m_loops = n;
  if (m_prepared) alSourcei(m_source, AL_LOOPING, n < 0 ? AL_TRUE : AL_FALSE);
}

bool AVAudioPlayer::prepareToPlay() {
  if (m_prepared) return true;
  alGetError();
  alGenBuffers(1, &m_buffer);
  if (alGetError() != AL_NO_ERROR) return false;
  alGenSources(1, &m_source);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &m_buffer);
    return false;
  }
  alBufferData(m_buffer, m_channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, m_pcm.data(),
               static_cast<ALsizei>(m_pcm.size()), m_rate);
  alSourcei(m_source, AL_BUFFER, static_cast<ALint>(m_buffer));
  alSourcef(m_source, AL_GAIN, m_volume);
  alSourcei(m_source, AL_LOOPING, m_loops < 0 ? AL_TRUE : AL_FALSE);
  alSourcei(m_source, AL_SOURCE_RELATIVE, AL_TRUE);
  m_prepared = alGetError() == AL_NO_ERROR;
  return m_prepared;
}

bool AVAudioPlayer::play() {
  if (!prepareToPlay()) return false;
  alSourcePlay(m_source);
  m_started = true;
  m_paused = false;
  return alGetError() == AL_NO_ERROR;
}

void AVAudioPlayer::pause() {
  if (!m_prepared) return;
  alSourcePause(m_source);
  m_paused = true;
}

void AVAudioPlayer::stop() {
  if (!m_prepared) return;
  alSourceStop(m_source);
  alSourceRewind(m_source);
  m_started = false;
  m_paused = false;
}

bool AVAudioPlayer::isPlaying() {
  if (!m_prepared) return false;
  ALint st = 0;
  alGetSourcei(m_source, AL_SOURCE_STATE, &st);
  return st == AL_PLAYING;
}

double AVAudioPlayer::currentTime() {
  if (!m_prepared) return 0;
  ALfloat sec = 0;
  alGetSourcef(m_source, AL_SEC_OFFSET, &sec);
  return sec;
}

bool AVAudioPlayer::checkFinished() {
  if (!m_started || m_paused || !m_prepared) return false;
  ALint st = 0;
  alGetSourcei(m_source, AL_SOURCE_STATE, &st);
  if (st != AL_STOPPED) return false;
  m_started = false;
  if (m_delegate) m_delegate->audioPlayerDidFinishPlaying(this, true);
  return true;
}

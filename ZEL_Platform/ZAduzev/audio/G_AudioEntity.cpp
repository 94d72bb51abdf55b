#include "ZEL_Platform/ZAduzev/audio/G_AudioEntity.h"

#include <AL/al.h>

#include <mutex>

#include "ZEL_Platform/ZAduzev/audio/G_ABaseAudioStream.h"
#include "ZEL_Platform/ZAduzev/audio/G_AudioManager.h"

namespace ZAduzev {

G_AudioManager* G_AudioEntity::mAudioManager = nullptr;

namespace {
typedef std::lock_guard<zelframe::CThreadSync> Guard;
float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
float globalVolume() {
  return G_AudioEntity::mAudioManager ? G_AudioEntity::mAudioManager->getGlobalVolume() : 1.0f;
}
}  // namespace

G_AudioEntity::G_AudioEntity(G_ABaseAudioStream* s) : stream(s) {
  for (auto& b : buffers) b = 0;
}

G_AudioEntity::~G_AudioEntity() {
  stop();
  // A source made by a play that queued nothing is freed here too.
  if (sourceMade) {
    alDeleteSources(1, &source);
    sourceMade = false;
  }
  if (buffersMade) {
    alDeleteBuffers(kBufferCount, buffers);
    buffersMade = false;
  }
}

bool G_AudioEntity::hasALError() { return alGetError() != AL_NO_ERROR; }

int G_AudioEntity::queuedBufferCount() {
  if (!sourceMade) return 0;
  ALint n = 0;
  alGetSourcei(source, AL_BUFFERS_QUEUED, &n);
  return n;
}

int G_AudioEntity::fillBuffers() {
  int queued = 0;
  if (!stream) return 0;
  Guard guard(lock);
  for (int i = 0; i < kBufferCount; ++i) {
    int n = stream->getStreamBuffer(pcm, kBufferBytes, static_cast<unsigned int>(bytesFed));
    if (n < 1) {
      endReached = true;
      break;
    }
    bytesFed += n;
    alBufferData(buffers[i], stream->getStreamFormat(), pcm, n, stream->getStreamSamplesPerSec());
    alSourceQueueBuffers(source, 1, &buffers[i]);
    ++queued;
    if (n < kBufferBytes) {
      endReached = true;
      break;
    }
  }
  return queued;
}

bool G_AudioEntity::play() {
  if (state == AUDIO_STATE_PLAYING) return true;
  if (state == AUDIO_STATE_PAUSED) return resume();
  if (!buffersMade) {
    alGenBuffers(kBufferCount, buffers);
    buffersMade = alGetError() == AL_NO_ERROR;
    if (!buffersMade) return true;
  }
  if (!sourceMade) {
    alGenSources(1, &source);
    sourceMade = alGetError() == AL_NO_ERROR;
    if (!sourceMade) return true;
  }
  endReached = false;
  bytesFed = 0;
  buffersPlayed = 0;
  if (fillBuffers() == 0) return hasALError();
  gain = globalVolume() * volume;
  alSourcef(source, AL_GAIN, gain);
  alSourcef(source, AL_ROLLOFF_FACTOR, rolloff);
  alSourcei(source, AL_SOURCE_RELATIVE, sourceRelative ? AL_TRUE : AL_FALSE);
  alSourcePlay(source);
  state = AUDIO_STATE_PLAYING;
  totalSeconds = stream->getStreamTotalSeconds();
  totalBytes = stream->getStreamTotalBytes();
  if (mAudioManager) {
    // Played again while still listed: one record is enough.
    if (!mAudioManager->isAudioEntityInQueue(this)) mAudioManager->pushAudioEntityToQueue(this, false);
    if (mAudioManager->hasPaused()) pause();
  }
  return hasALError();
}

bool G_AudioEntity::pause() {
  if (!sourceMade) return false;
  if (state == AUDIO_STATE_PAUSED) return true;
  state = AUDIO_STATE_PAUSED;
  alSourcePause(source);
  return hasALError();
}

bool G_AudioEntity::resume() {
  if (!sourceMade) return false;
  if (state == AUDIO_STATE_PLAYING) return true;
  state = AUDIO_STATE_PLAYING;
  alSourcePlay(source);
  return hasALError();
}

bool G_AudioEntity::stop() {
  if (state == AUDIO_STATE_STOPPED) return true;
  endReached = false;
  state = AUDIO_STATE_STOPPED;
  bytesFed = 0;
  buffersPlayed = 0;
  if (sourceMade) {
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);  // unqueues every buffer of a stopped source
  }
  {
    Guard guard(lock);
    if (stream) stream->closeStream();
  }
  if (sourceMade) {
    alDeleteSources(1, &source);
    sourceMade = false;
  }
  if (buffersMade) {
    alDeleteBuffers(kBufferCount, buffers);
    buffersMade = false;
  }
  return hasALError();
}

void G_AudioEntity::updateALBuffer() {
  ALint n = 0;
  alGetSourcei(source, AL_BUFFERS_PROCESSED, &n);
  if (n <= 0) return;
  buffersPlayed += n;
  if (totalBytes > 0 && static_cast<uint64_t>(buffersPlayed) * kBufferBytes >= totalBytes) buffersPlayed = 0;
  Guard guard(lock);
  for (ALint i = 0; i < n; ++i) {
    ALuint b = 0;
    alSourceUnqueueBuffers(source, 1, &b);
    int got = stream->getStreamBuffer(pcm, kBufferBytes, static_cast<unsigned int>(bytesFed));
    if (got < 1 && playMode == AUDIO_PLAY_LOOP && bytesFed > 0) {
      // Exactly at the end: start over now so the buffer stays in rotation.
      bytesFed = 0;
      got = stream->getStreamBuffer(pcm, kBufferBytes, 0);
    }
    if (got >= 1) {
      bytesFed += got;
      alBufferData(b, stream->getStreamFormat(), pcm, got, stream->getStreamSamplesPerSec());
      alSourceQueueBuffers(source, 1, &b);
    }
    if (got < kBufferBytes) {
      if (playMode == AUDIO_PLAY_ONCE) {
        endReached = true;
        break;
      }
      bytesFed = 0;
    }
  }
}

void G_AudioEntity::apply() {
  if (state != AUDIO_STATE_PLAYING || !sourceMade) return;
  if (endReached) {
    ALint n = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &n);
    for (ALint i = 0; i < n; ++i) {
      ALuint b = 0;
      alSourceUnqueueBuffers(source, 1, &b);
    }
    if (n > 0) buffersPlayed += n;
  } else {
    updateALBuffer();
  }
  ALint st = 0;
  alGetSourcei(source, AL_SOURCE_STATE, &st);
  if (st == AL_STOPPED) {
    if (playMode == AUDIO_PLAY_ONCE && endReached) {
      stop();
      return;
    }
    if (playMode == AUDIO_PLAY_LOOP && endReached) {
      endReached = false;
      bytesFed = 0;
      buffersPlayed = 0;
      alSourcei(source, AL_BUFFER, 0);
      if (fillBuffers() > 0) alSourcePlay(source);
      return;
    }
    alSourcePlay(source);
  } else if (st == AL_PAUSED) {
    alSourcePlay(source);
  }
}

void G_AudioEntity::setAudioVolume(float v) {
  v = clamp01(v);
  if (v - volume > 0.0001f || volume - v > 0.0001f) {
    volume = v;
    gain = globalVolume() * volume;
    if (state != AUDIO_STATE_STOPPED && sourceMade) alSourcef(source, AL_GAIN, gain);
  }
}

void G_AudioEntity::blendVolume(float global) {
  gain = global * volume;
  if (state != AUDIO_STATE_STOPPED && sourceMade) alSourcef(source, AL_GAIN, gain);
}

float G_AudioEntity::getSecondsOffset() const {
  if (buffersPlayed == 0 || totalBytes == 0) return 0;
  return static_cast<float>(static_cast<double>(buffersPlayed) * kBufferBytes / totalBytes * totalSeconds);
}

}  // namespace ZAduzev

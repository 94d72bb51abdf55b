// The engine's sound interface: Ogg through the audio engine, other files
// through the platform player. A handle names one playing sound.
#pragma once
#include <string>
#include "ZEL_Platform/platform/zelSound.h"

void* soundPlay(char const* path, bool loop, float volume, bool background, bool cacheDecoded,
                bool unused = false);
bool soundIsPlaying(void* handle);
void soundPause(void* handle);
void soundResume(void* handle);
void soundStop(void* handle);
void soundVolume(float volume);
void soundVolume(void* handle, float volume);
void backgroundSoundVolume(float volume);
int soundTotalTime(void* handle);
int soundCurrentTime(void* handle);
void addSoundToCache(char const* path, bool cache);
bool isFileExist(char const* path);

// Platform players.
void pauseAllSounds();
void resumeAllSounds();
void stopAllSounds();
void setAllSoundsVolume(float volume);
void setBackgroundSoundsVolume(float volume);
void pauseSound(char const* key);
void resumeSound(char const* key);
void stopSound(char const* key);

namespace zelsound {
// Dictionary key of a handle: its whole address in decimal (a 32-bit "%d"
// would let two players whose addresses share the low half collide).
std::string handleKey(const void* handle);
// Counts for tests: live platform players, recorded OpenAL sounds.
int platformPlayerCount();
int entityCount();
int backgroundEntityCount();
}  // namespace zelsound

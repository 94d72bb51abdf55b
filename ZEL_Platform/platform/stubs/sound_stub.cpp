// No-op sound until the audio engine is built in.
#include "ZEL_Platform/platform/zelSound.h"

void initAudioEnv() {}
void releaseAudioEnv() {}
void soundPause() {}
void soundResume() {}
void soundStop() {}

// Sound entry points the engine's start, pause, resume and end call.
#pragma once

void initAudioEnv();
void releaseAudioEnv();
void soundPause();
void soundResume();
void soundStop();

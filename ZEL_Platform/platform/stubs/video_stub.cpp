// No-op video until the player is built in.
#include "ZEL_Platform/platform/zelVideo.h"

void zelVideoPause() {}
void zelVideoResume() {}
void zelVideoStop() {}

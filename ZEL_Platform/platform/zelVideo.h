// Application-level control of every live video player.
#pragma once

void zelVideoPause();
void zelVideoResume();
void zelVideoStop();

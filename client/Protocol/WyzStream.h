// The game's streams; the byte rules themselves lie in the lowest layer, so
// that the SDKs' serialisers share them.
#pragma once
#include "base/util/WyzStream.h"

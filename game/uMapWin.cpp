// uMapWin: the map view's globals (see uMapWin.h); the map view adds the rest.
#include "game/uMapWin.h"

float ViewWidth = 0;
float ViewHeight = 0;
float HalfViewWidth = 0;
float HalfViewHeight = 0;
float ViewCenterX = 0;
float ViewCenterY = 0;

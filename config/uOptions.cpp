// uOptions: the settings record and its defaults.
#include "config/uOptions.h"

TOptionsRec Options;
uint8_t StartWindowed = 1;

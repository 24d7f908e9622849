// uSamples: the request hook, empty until a sound depot takes it.
#include "core/uSamples.h"

TSampleRequests* SampleRequests = nullptr;

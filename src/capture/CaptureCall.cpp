#include "capture/CaptureCall.h"

#pragma once

// The drawing calls of the platform layer, all in one include.
#include "platform/gdi/BitBlt.h"
#include "platform/gdi/Colour.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GradientFill.h"
#include "platform/gdi/Lines.h"
#include "platform/gdi/Pixels.h"
#include "platform/gdi/Records.h"
#include "platform/gdi/RoundRect.h"
#include "platform/gdi/Rounding.h"
#include "platform/gdi/SetRect.h"

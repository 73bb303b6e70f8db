#pragma once
// The window-size bound of the windows of the core and the subsystems. It is
// defined with the platform's window services, so the report preview, below
// the core, holds to the same bound.
#include "platform/ui/TamanoVentana.h"

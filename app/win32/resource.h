// Resource identifiers shared by se2arc.rc and the window code.
#pragma once

#define IDI_APPLICATION_ICON 1

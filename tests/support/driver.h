// Drives the real Vornik.exe from outside, as a user or another program would:
// start copies in folders of their own, find their windows, post hotkeys and
// menu commands, find and close their message boxes, read their exit codes.
// One header for the whole harness; each concern has its own file.
#pragma once

#include "backtraces.h"
#include "files.h"
#include "process.h"
#include "target_process.h"
#include "tray_icons.h"
#include "vornik_process.h"
#include "wait.h"
#include "window_search.h"
#include "x_input.h"

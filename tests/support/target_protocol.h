// What the tests and the target program (fg_target.exe) agree on.
#pragma once

#include <windows.h>

namespace test {

inline constexpr char kTargetWindowClass[] = "VornikTestTarget";
inline constexpr char kTargetDefaultTitle[] = "vornik test target";
// Posted to the target's window: it makes itself the foreground window again.
inline constexpr UINT kTargetComeForward = WM_APP + 1;
// A target that ends on its own (its window closed) exits with this code, so
// that exit code 0 tells a termination by TerminateProcess(h, 0).
inline constexpr UINT kTargetOwnExitCode = 3;

// What frame_target.exe plays: the frame the system draws around a store app
// (its own process for all of them), and the app's window inside the frame.
inline constexpr char kFrameWindowClass[] = "ApplicationFrameWindow";
inline constexpr char kHostedAppWindowClass[] = "Windows.UI.Core.CoreWindow";
// Command lines: a frame; a frame with an app window of its own inside; an
// app window inside the frame whose handle follows, in decimal.
inline constexpr char kFrameMode[] = "frame";
inline constexpr char kFrameWithOwnAppMode[] = "frame+app";
inline constexpr char kHostedAppMode[] = "app";

}  // namespace test

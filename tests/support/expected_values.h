// The program's fixed values as other programs, the shell and the user see
// them, written out here once so that the tests compare the program with them
// rather than with its own headers: a wrong number in the program fails here.
// The texts are GBK bytes (the tests are built with -fexec-charset=GBK, as the
// program is).
#pragma once

#include <cstdint>

namespace expected {

// Version resource and help box.
inline constexpr char kVersionText[] = "1.2.8.7";
inline constexpr std::uint16_t kVersionNumbers[] = {1, 2, 8, 7};
inline constexpr char kMaker[] = "Vornik contributors";  // CompanyName, the program's choice
inline constexpr char kProductName[] = "Vornik";

// Menu commands: 20000 + the item's position in the hidden window's menu.
inline constexpr std::uint32_t kTrayMenuCommand = 20000;
inline constexpr std::uint32_t kShowResultCommand = 20001;
inline constexpr std::uint32_t kAutoStartCommand = 20002;
inline constexpr std::uint32_t kHelpCommand = 20003;
inline constexpr std::uint32_t kExitCommand = 20004;

// Hotkeys: Control+Windows (MOD_CONTROL | MOD_WIN) with Delete and Escape,
// numbered from 33001 in the order registered; relayed to the label by 0x8075.
inline constexpr std::int32_t kForceStopHotkeyId = 33001;
inline constexpr std::int32_t kExitHotkeyId = 33002;
inline constexpr std::uint32_t kHotkeyModifiers = 10;
inline constexpr std::uint32_t kForceStopKey = 46;  // VK_DELETE
inline constexpr std::uint32_t kExitKey = 27;       // VK_ESCAPE
inline constexpr std::uint32_t kHotkeyRelayMessage = 0x8075;

// Tray icon: id, callback message (WM_APP + 100), the fields given, the tip.
inline constexpr std::uint32_t kTrayIconId = 100;
inline constexpr std::uint32_t kTrayCallbackMessage = 32868;
inline constexpr std::uint32_t kTrayIconFlags = 7;  // NIF_MESSAGE | NIF_ICON | NIF_TIP
inline constexpr char kTrayTip[] = "Vornik";
// The 64-byte-tip record: 88 bytes laid out for 32 bits, 104 for 64.
inline constexpr std::uint32_t kTrayRecordSize = sizeof(void*) == 4 ? 88 : 104;
// The process list's entry, as the system knows it in each bitness.
inline constexpr std::uint32_t kProcessEntrySize = sizeof(void*) == 4 ? 296 : 304;

// Single-instance marker and the executable's name.
inline constexpr char kSingleInstanceEventName[] = "2461511240";
inline constexpr char kExeName[] = "Vornik.exe";
inline constexpr char kShortcutSuffix[] = ".lnk";

// Settings file.
inline constexpr char kSettingsFileName[] = "config.ini";
inline constexpr char kSettingsSection[] = "enforce stop";
inline constexpr char kShowResultKey[] = "弹框";
inline constexpr char kAutoStartKey[] = "自启";

// The hidden window: relay label and menu.
inline constexpr char kRelayLabel[] = "标签1";
inline constexpr char kTrayMenu[] = "托盘菜单";
inline constexpr char kShowResultItem[] = "显示停止信息&S";
inline constexpr char kAutoStartItem[] = "自动启动&Z";
inline constexpr char kHelpItem[] = "帮助&H";
inline constexpr char kExitItem[] = "退出&X control+Windows+ESC";

// Message boxes: texts, titles and the styles the program asks for (before
// MB_TASKMODAL is added).
inline constexpr char kAlreadyRunning[] = "程序已经运行，不能重复运行！";
inline constexpr char kAlreadyRunningTitle[] = "友情提醒:";
inline constexpr std::uint32_t kAlreadyRunningStyle = 48;  // MB_ICONEXCLAMATION
inline constexpr char kSuccessTitle[] = "恭喜！";
inline constexpr char kSuccessPrefix[] = "成功终止";
inline constexpr std::uint32_t kSuccessStyle = 0x10040;  // MB_SETFOREGROUND | MB_ICONINFORMATION
inline constexpr char kFailureTitle[] = "错误!";
inline constexpr char kFailurePrefix[] = "终止";
inline constexpr char kFailureSuffix[] = "失败";
inline constexpr std::uint32_t kFailureStyle = 0x10010;  // MB_SETFOREGROUND | MB_ICONERROR
inline constexpr char kNoWindowHint[] = "程序暂无窗口，请单击右键弹出菜单进行操作！";
inline constexpr char kNoWindowHintTitle[] = "抱歉";
inline constexpr std::uint32_t kNoWindowHintStyle = 0x10030;  // MB_SETFOREGROUND | MB_ICONEXCLAMATION
inline constexpr char kHelpFormat[] =
    "Vornik当前窗口程序，执行热键 control windows+delete；退出程序热键 control windows+ESC。软件版本%s，BY %s。";
inline constexpr char kHelpTitle[] = "帮助";
inline constexpr std::uint32_t kHelpStyle = 64;  // MB_ICONINFORMATION
inline constexpr std::uint32_t kTaskModal = 0x2000;

}  // namespace expected

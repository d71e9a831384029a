# Sourced by the scripts that run Windows programs: one Wine of the project's
# own (prefix, locale, X display) under build/, created on first use and reused.
#
#   VORNIK_WINE_DIR   where it lives (default: <repo>/build/wine)
#   VORNIK_DISPLAY    "private" (default): an Xvfb of our own;
#                     "inherit": the caller's DISPLAY

VORNIK_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
: "${VORNIK_WINE_DIR:=$VORNIK_ROOT/build/wine}"
: "${VORNIK_DISPLAY:=private}"
WINE=/usr/lib/wine/wine64
# The product is a 32-bit exe: Wine's 32-bit loader, where wine32 is installed.
WINE32=/usr/lib/wine/wine
WINESERVER=/usr/lib/wine/wineserver64

export WINEPREFIX="$VORNIK_WINE_DIR/prefix"
export WINEDEBUG=-all
# No Mono or Gecko installs, no desktop menu entries, and sound through
# PulseAudio only: Wine's ALSA driver finds no card in a machine without one
# and fills the terminal with its probing errors (32-bit ALSA has no pulse
# plugin here). And what a test adds in
# VORNIK_DLL_OVERRIDES. Wine reads them from the Unix environment a process
# starts with, which the Windows programs it starts inherit; a change to the
# Windows environment does not reach them.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winealsa.drv=d${VORNIK_DLL_OVERRIDES:+;$VORNIK_DLL_OVERRIDES}"
export LOCPATH="$VORNIK_WINE_DIR/locale"

# A real zh_CN locale: Wine's ANSI code page is then 936, and files with
# Chinese names can be created. A test that needs code page 1252 asks for
# VORNIK_LOCALE=fr_FR.UTF-8: Wine takes the code page from the locale each
# process starts with, whatever locale the running wineserver started with.
vornik_locale_up() {
  local name
  for name in zh_CN fr_FR; do
    if [ ! -e "$LOCPATH/$name.UTF-8/LC_CTYPE" ]; then
      mkdir -p "$LOCPATH"
      localedef -i "$name" -f UTF-8 "$LOCPATH/$name.UTF-8" >/dev/null 2>&1 || true
    fi
  done
  export LC_ALL="${VORNIK_LOCALE:-zh_CN.UTF-8}"
}

vornik_display_up() {
  if [ "$VORNIK_DISPLAY" = inherit ] && [ -n "${DISPLAY:-}" ]; then return; fi
  local pidfile="$VORNIK_WINE_DIR/xvfb.pid" dispfile="$VORNIK_WINE_DIR/xvfb.display"
  if [ -s "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null && [ -s "$dispfile" ]; then
    export DISPLAY=":$(cat "$dispfile")"
    return
  fi
  rm -f "$dispfile"
  # -displayfd picks a free display and reports it once the server is ready.
  setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
    3>"$dispfile" </dev/null >/dev/null 2>&1 &
  echo $! >"$pidfile"
  for _ in $(seq 200); do [ -s "$dispfile" ] && break; sleep 0.05; done
  export DISPLAY=":$(tr -d '\n' <"$dispfile")"
}

# True when Wine can run 32-bit programs here: wine32 is installed, which
# scripts/install-deps.sh does only where the machine runs 32-bit programs.
vornik_wine32_available() {
  [ -x "$WINE32" ] && dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q "install ok installed"
}

# A prefix made before wine32 was installed has no 32-bit side (no syswow64),
# and 32-bit programs fail to start in it: such a prefix is made anew.
vornik_prefix_check() {
  if vornik_wine32_available && [ -d "$WINEPREFIX/drive_c/windows" ] &&
     [ ! -d "$WINEPREFIX/drive_c/windows/syswow64" ]; then
    echo "the Wine prefix $WINEPREFIX predates Wine's 32-bit side: making it anew" >&2
    "$WINESERVER" -k >/dev/null 2>&1 || true
    "$WINESERVER" -w >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX"
  fi
}

# This Wine never looks in its own font folder (fonts-wine's
# /usr/share/wine/fonts), only in the prefix's: without copies there, the
# caption buttons' glyphs (Marlett) are drawn as letters, an "r" for the close
# button's cross. Programs started after the copy see them.
vornik_fonts_up() {
  local fonts="$WINEPREFIX/drive_c/windows/Fonts"
  if [ -d "$fonts" ] && [ -d /usr/share/wine/fonts ] && [ ! -e "$fonts/marlett.ttf" ]; then
    cp -n /usr/share/wine/fonts/* "$fonts/" 2>/dev/null || true
  fi
}

# Starts a persistent wineserver and Wine's own helper processes with their
# output detached, so they never hold a test runner's pipes open.
vornik_wine_up() {
  mkdir -p "$VORNIK_WINE_DIR"
  exec 9>"$VORNIK_WINE_DIR/.lock"
  flock 9
  vornik_prefix_check
  vornik_locale_up
  vornik_display_up
  setsid "$WINESERVER" -p </dev/null >/dev/null 2>&1 || true
  setsid "$WINE" cmd /c exit </dev/null >/dev/null 2>&1 || true
  vornik_fonts_up
  flock -u 9
  exec 9>&-
}

# The same, in a virtual desktop named "shell": it comes with a taskbar and a
# notification area, as a user's Windows has.
vornik_wine_up_with_taskbar() {
  vornik_wine_up
  "$WINE" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d shell /f >/dev/null 2>&1
  "$WINE" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v shell /d 1024x768 /f >/dev/null 2>&1
  "$WINESERVER" -k >/dev/null 2>&1 || true
  "$WINESERVER" -w >/dev/null 2>&1 || true
  vornik_wine_up
}

# The Vornik.exe to run by hand: the 32-bit product where Wine can run it,
# else the 64-bit build of the same sources. Sets VORNIK_EXE, VORNIK_LOADER,
# VORNIK_PRESET and VORNIK_WHICH (words for the user).
vornik_pick_exe() {
  if vornik_wine32_available; then
    VORNIK_PRESET=product
    VORNIK_EXE="$VORNIK_ROOT/build/product/bin/Vornik.exe"
    VORNIK_LOADER=$WINE32
    VORNIK_WHICH="the product, the 32-bit build/product/bin/Vornik.exe"
  else
    VORNIK_PRESET=win64
    VORNIK_EXE="$VORNIK_ROOT/build/win64/bin/Vornik.exe"
    VORNIK_LOADER=$WINE
    VORNIK_WHICH="the 64-bit build/win64/bin/Vornik.exe (this machine cannot run 32-bit programs, so Wine has no 32-bit side)"
  fi
}

# True when a PulseAudio server answers (the one in PULSE_SERVER, or the
# user's own); Wine plays through it.
vornik_sound_server_reachable() {
  command -v pactl >/dev/null 2>&1 && timeout 5 pactl info >/dev/null 2>&1
}

vornik_wine_down() {
  if [ -d "$WINEPREFIX" ]; then
    "$WINESERVER" -k >/dev/null 2>&1 || true
    "$WINESERVER" -w >/dev/null 2>&1 || true
  fi
  local pidfile="$VORNIK_WINE_DIR/xvfb.pid"
  if [ -s "$pidfile" ]; then
    kill "$(cat "$pidfile")" 2>/dev/null || true
    rm -f "$pidfile" "$VORNIK_WINE_DIR/xvfb.display"
  fi
}

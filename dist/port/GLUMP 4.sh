#!/bin/bash
# GLUMP 4 for PortMaster: finds PortMaster's control folder, takes the device's controls, and
# starts the game for this device's architecture in full screen, with its settings, hiscores and
# savegame in conf/ beside it, where a firmware update leaves them. Everything the run prints
# goes to log.txt in the port's folder. Arguments are handed to the game, so that a porter can
# start it with --replay, --trace or --level from a shell.
# shellcheck disable=SC1090,SC1091,SC2154  # control.txt, read at run time, sets directory and the controls

XDG_DATA_HOME=${XDG_DATA_HOME:-$HOME/.local/share}

if [ -d "/opt/system/Tools/PortMaster/" ]; then
  controlfolder="/opt/system/Tools/PortMaster"
elif [ -d "/opt/tools/PortMaster/" ]; then
  controlfolder="/opt/tools/PortMaster"
elif [ -d "$XDG_DATA_HOME/PortMaster/" ]; then
  controlfolder="$XDG_DATA_HOME/PortMaster"
else
  controlfolder="/roms/ports/PortMaster"
fi

source "$controlfolder/control.txt"
[ -f "$controlfolder/mod_${CFW_NAME}.txt" ] && source "$controlfolder/mod_${CFW_NAME}.txt"
get_controls

GAMEDIR="/$directory/ports/glump4"
CONFDIR="$GAMEDIR/conf"
mkdir -p "$CONFDIR"
exec > >(tee "$GAMEDIR/log.txt") 2>&1

# Started where a data/ folder lies, the game would keep its files there; started in conf/
# and told where its archives are, it keeps them in the XDG folders, both conf/.
cd "$CONFDIR" || exit 1
export GLUMP4_DATA="$GAMEDIR/data"
export XDG_CONFIG_HOME="$CONFDIR"
export XDG_DATA_HOME="$CONFDIR"
export LD_LIBRARY_PATH="$GAMEDIR/libs.${DEVICE_ARCH}:$LD_LIBRARY_PATH"
export SDL_GAMECONTROLLERCONFIG="$sdl_controllerconfig"
# the screen's size as the firmware knows it bounds the picture; control.txt may not export it
export DISPLAY_WIDTH DISPLAY_HEIGHT

# no key mapping of its own: gptokeyb is here for the exit hotkey, which ends the game by name
$GPTOKEYB "glump4.${DEVICE_ARCH}" &
pm_platform_helper "$GAMEDIR/glump4.${DEVICE_ARCH}"
"$GAMEDIR/glump4.${DEVICE_ARCH}" -fs "$@"

pm_finish

#!/bin/bash
# GLUMP 4 for PortMaster: finds PortMaster's control folder, takes the device's controls, and
# starts the game for this device's architecture with its settings, hiscores and savegame in
# conf/ beside it, where a firmware update leaves them. Output goes to log.txt in the port's
# folder.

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
> "$GAMEDIR/log.txt" && exec > >(tee "$GAMEDIR/log.txt") 2>&1

# The game keeps its files in the XDG folders unless it is started where data/ lies, so it runs
# from conf/ and finds its archives beside its binary.
export XDG_CONFIG_HOME="$CONFDIR"
export XDG_DATA_HOME="$CONFDIR"
export LD_LIBRARY_PATH="$GAMEDIR/libs.${DEVICE_ARCH}:$LD_LIBRARY_PATH"
export SDL_GAMECONTROLLERCONFIG="$sdl_controllerconfig"
cd "$CONFDIR"

$GPTOKEYB "glump4.${DEVICE_ARCH}" &
"$GAMEDIR/glump4.${DEVICE_ARCH}" -fs

pm_finish

// The title and play loop. For now the title shows the logo until a key or a window close.
#include "flow/play.h"

#include "app/fps.h"
#include "app/messages.h"
#include "app/shell.h"
#include "gfx/font.h"
#include "gfx/video.h"
#include "input/input.h"

void run(int) {
    initFPS();
    lastKeyTyped = 0;
    while (!done && !lastKeyTyped) {
        if (!skipFrame) {
            fillRect(screen, 0, 0, 320, 240, BLACK);
            blitImage(background, 0, 0, screen);
            blitImage(logo, (320 - surfaceWidth(logo)) / 2, 40, screen);
            drawTextCenterAt(screen, getText(18), 200, font);
            flipScreen();
        }
        controlFPS();
        checkInput();
    }
}

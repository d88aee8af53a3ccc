// The maker-logo pictures of our studio: its mascot and its name.
#include "pictures.h"
#include "sources.h"

Canvas buildStudioMascot(const std::string &assets) {
    (void)assets;
    Canvas c = makeCanvas(64, 64);
    fillEllipse(c, 32, 32, 24, 24, col('c'));
    return c;
}

Canvas buildStudioLogo(const std::string &assets) {
    (void)assets;
    Canvas c = makeCanvas(200, 48);
    fillRect(c, 10, 10, 180, 28, col('c'));
    return c;
}

#ifndef GLUMP_SOUND_SFX_H
#define GLUMP_SOUND_SFX_H

// Sound effects by index, as every other module asks for them.
enum {
    SFX_KLONK = 0, SFX_KRACK, SFX_AJ, SFX_BLUBB, SFX_JIPIE, SFX_CHEW, SFX_KNIRK,
    SFX_TADA, SFX_TRDOOR, SFX_BOINK, SFX_BAT, SFX_KLACK, SFX_SPLASH, SFX_BOO, SFX_COUNT
};

void loadSFX();
void playSFX(int index);
void freeSFX(int index);

#endif

// Every text the game shows, by fixed index; one language row is filled.
#include "app/messages.h"

// entry 99 scrolls through the title: 40 spaces in front and behind let it enter from the right
// edge and leave the screen completely at the left
#define SCROLLER_PAD "                                        "

// Indexed as lang_id * MESSAGES + k. Only the first MESSAGES entries have initializers; the
// remaining pointers in the array are zero-initialized, so they are null. Entry 98 holds a %02d
// conversion, so it must be formatted with an int rather than printed as it stands. Entry 99 is a
// series of adjacent string literals, padding, text and padding, which the compiler joins into a
// single string.
const char *translation[LANGUAGES * MESSAGES] = {
    /*  0 */ "SPIKED TO DEATH",
    /*  1 */ "GONE FOR GOOD",
    /*  2 */ "SQUEEZED",
    /*  3 */ "DETONATED",
    /*  4 */ "CUFFED BY DAVAV",
    /*  5 */ "SCARED BY VADOVU",
    /*  6 */ "PUNCHED BY DEDEZEVU",
    /*  7 */ "CHEWED BY VARERAR",
    /*  8 */ "SLAPPED BY YETI",
    /*  9 */ " POWER:",
    /* 10 */ "   AIR:",
    /* 11 */ "-PAUSE-",
    /* 12 */ "KILL GLUMP",
    /* 13 */ "PARTY ON",
    /* 14 */ "EXIT",
    /* 15 */ "GLUMP, RUN!",
    /* 16 */ "YOU FORGOT MARBLES!",
    /* 17 */ "GO TO PAUSE MODE AND SUICIDE",
    /* 18 */ "PRESS START",
    /* 19 */ "NEW GAME",
    /* 20 */ "CONTINUE",
    /* 21 */ "HISCORES",
    /* 22 */ "OPTIONS",
    /* 23 */ "PRESS START",
    /* 24 */ "NOT AVAILABLE",
    /* 25 */ "CONFIGURE KEYS",
    /* 26 */ "PRESS START KEY",
    /* 27 */ "PRESS LEFT KEY",
    /* 28 */ "PRESS RIGHT KEY",
    /* 29 */ "PRESS UP KEY",
    /* 30 */ "PRESS DOWN KEY",
    /* 31 */ "PRESS JUMP KEY",
    /* 32 */ "PRESS PAUSE KEY",
    /* 33 */ "CONFIGURE PAD",
    /* 34 */ "PRESS START BUTTON",
    /* 35 */ "PRESS JUMP BUTTON",
    /* 36 */ "PRESS PAUSE BUTTON",
    /* 37 */ "MUSIC VOLUME",
    /* 38 */ "SFX VOLUME",
    /* 39 */ "SCREEN SETTINGS",
    /* 40 */ "BOXED 320 X 240",
    /* 41 */ "BOXED 640 X 480",
    /* 42 */ "FULL SCREEN",
    /* 43 */ "SCALING SETTINGS",
    /* 44 */ "NOT AVAILABLE",
    /* 45 */ "SIMPLE",
    /* 46 */ "SCALE2X",
    /* 47 */ "SCANLINE",
    /* 48 */ "BILINEAR AA",
    /* 49 */ "ANTIALIASING",
    /* 50 */ "APPLY AND BACK TO MENU",
    /* 51 */ "USE UP TO JUMP",
    /* 52 */ "YES",
    /* 53 */ "NO",
    /* 54 */ "SOUNDCHECK",
    /* 55 */ "RESET TO DEFAULT",
    /* 56 */ "RESET HISCORES",
    /* 57 */ "BACK TO MENU",
    /* 58 */ "ALREADY USED, CHOOSE ANOTHER ONE",
    /* 59 */ "ENTER YOUR NAME:",
    /* 60 */ "STARVED",
    /* 61 */ "DROWNED",
    /* 62 */ "SURE TO QUIT?",
    /* 63 */ "PRESS LEFT FOR YES, PRESS RIGHT FOR NO",
    /* 64 */ "ANY POSSIBLE HISCORE ENTRY WILL BE LOST",
    /* 65 */ "ENERGY BONUS",
    /* 66 */ "LIFE BONUS",
    /* 67 */ "MARVELLOUS",
    /* 68 */ "NEXT LEVEL",
    /* 69 */ "APPROACHING",
    /* 70 */ "HERE WE GO",
    /* 71 */ "HOME AT LAST",
    /* 72 */ "MONEY NEEDED",
    /* 73 */ "UNFAIR DEAL BUT",
    /* 74 */ "CASH IS CASH",
    /* 75 */ "BON VOYAGE",
    /* 76 */ "SCORE",
    /* 77 */ "GAME OVER!",
    /* 78 */ "CONTINUE?",
    /* 79 */ "CREDITS",
    /* 80 */ "THIS PROJECT USES CODE OF",
    /* 81 */ "THE FOLLOWING OPEN-SOURCE",
    /* 82 */ "PROJECTS IN UNMODDED FORM:",
    /* 83 */ "SDL, SDL MIXER, LIBMODPLUG",
    /* 84 */ "AND ZLIB",
    /* 85 */ "YOU CAN GET THE SOURCE CODE",
    /* 86 */ "OF THE MENTIONED LIBRARIES",
    /* 87 */ "BY VISITING THE RESPECTIVE",
    /* 88 */ "HOMEPAGES.",
    /* 89 */ "HIT ACTION BUTTON OR ANY KEY",
    /* 90 */ "ATTENTION",
    /* 91 */ "",
    /* 92 */ "ANOTHER INSANE PART OF",
    /* 93 */ "GLUMP. YOU KNOW THE RISKS.",
    /* 94 */ "ENJOY THE FRUSTRATION.",
    /* 95 */ "STAY COOL BEFORE SMASHING",
    /* 96 */ "YOUR DEVICE INTO PIECES.",
    /* 97 */ "TO GLUMP OR NOT TO GLUMP?",
    /* 98 */ "REVERTING IN %02d SECONDS",
    /* 99 */ SCROLLER_PAD
    "WELCOME TO GLUMP 4, THE FOURTH AND FINEST ROUND OF STAR EATING, FRUIT MUNCHING AND DOOR HUNTING!   "
    "GLUMP IS BACK AND HE IS HUNGRY: TEN LEVELS OF MEADOWS, CASTLES, ICE CAVES, FORESTS, DESERTS AND FACTORIES "
    "ARE WAITING FOR HIM...   EAT EVERY STAR TO OPEN THE DOOR, KEEP YOUR POWER UP WITH FRUIT, WATCH YOUR AIR "
    "UNDER WATER AND NEVER TRUST A HARMLESS LOOKING FLOOR.   "
    "CODE, PIXELS, TUNES AND NOISES: THE GLUMP 4 CREW, MADE WITH PLENTY OF TEA AND VERY LITTLE SLEEP.   "
    "BUILT ON SDL, SDL MIXER, LIBMODPLUG AND ZLIB - THANKS TO EVERYONE WHO WROTE AND SHARED THEM!   "
    "GREETINGS FLY OUT TO ALL HANDHELD HACKERS, HOMEBREW HEROES, CHIPTUNE COMPOSERS, PIXEL PUSHERS, "
    "LEVEL DESIGNERS, BETA TESTERS WITH SORE THUMBS, AND EVERY PLAYER WHO NEVER GAVE UP AT THE LAST STAR.   "
    "A SPECIAL HELLO TO EVERYONE WHO PLAYED THE FIRST THREE ROUNDS UNDER THE BLANKET LONG AFTER BEDTIME!   "
    "TIPS FROM THE CREW: STOMP DAVAV, JUMP OVER VADOVU, SWIM AROUND VARERAR, AND NEVER STAND STILL WHEN A YETI "
    "COMES RUNNING.   CHECKPOINTS ARE YOUR FRIENDS, CRUMBLING FLOORS ARE NOT.   "
    "HAVE FUN, STAY COOL, AND REMEMBER: TO GLUMP OR NOT TO GLUMP? THERE IS ONLY ONE ANSWER.....   "
    "KEEP ON GLUMPING!!!"
    SCROLLER_PAD,
};

// Selects the row of the table that getText reads; 0 is the filled row.
int lang_id = 0;

// Neither k nor lang_id is checked: k must lie in 0 to MESSAGES - 1 and lang_id in 0 to LANGUAGES
// - 1. For example, with lang_id 0 and k 11 the index is 0 * MESSAGES + 11 = 11, which gives
// "-PAUSE-".
const char *getText(int k) {
    const char *text = translation[lang_id * MESSAGES + k];
    // A null entry, as in any row with no initializers, comes back as "", so callers can draw or
    // print the result without a null check.
    return text ? text : "";
}

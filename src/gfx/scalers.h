#ifndef GLUMP_GFX_SCALERS_H
#define GLUMP_GFX_SCALERS_H

// Doubles the back buffer into the 640 x 480 output with the scaler of the given method.
void runScaler(int method);
void zoom2();
void Scanline2x();
void Bilinear2();
void Scale2X();
void antiAlias2();
void freeScalerBuffers();

#endif

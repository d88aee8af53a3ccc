// Elementary functions that give the same bits on every machine. The C library's differ in the
// last bit between architectures (and between the FMA and plain builds of one), which changed a
// few samples of the synthesized sounds and tunes; these use only IEEE additions,
// multiplications and divisions in double precision, which every target rounds alike when the
// compiler contracts nothing (-ffp-contract=off). Accurate to a few units in the last place.
#pragma once

double portableSin(double x);
double portableCos(double x);
double portableTan(double x);
double portableExp2(double x);
double portableExp(double x);
double portableLog2(double x);   // x > 0
double portablePow(double base, double exponent);  // base > 0
double portableTanh(double x);

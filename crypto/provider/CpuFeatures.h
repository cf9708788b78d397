// Processor instructions the providers may use, found once with cpuid. A switch keeps every
// provider on its portable code, so tests and benchmarks can run both paths in one process.
#pragma once

// AES-NI with PCLMULQDQ and SSE4.1 present and not switched off.
bool cpu_UseAesNi();
// SHA-NI with SSE4.1 present and not switched off.
bool cpu_UseShaNi();
// BMI2 (mulx) and ADX (adcx, adox) present and not switched off: the big-number multiplications.
bool cpu_UseMulx();
// AVX-512 with IFMA (52-bit multiply-add) and its vector lengths, enabled by the system, present and
// not switched off: the RSA exponentiations.
bool cpu_UseIfma();
// On: the portable code only, whatever the processor has.
void cpu_ForcePortable(bool on);
// On: everything but IFMA, so that the mulx code can be tested where both are present.
void cpu_ForceWithoutIfma(bool on);
// What the processor has, whatever the switch says.
bool cpu_HasAesNi();
bool cpu_HasShaNi();
bool cpu_HasMulx();
bool cpu_HasIfma();

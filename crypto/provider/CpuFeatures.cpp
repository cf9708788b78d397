#include "crypto/provider/CpuFeatures.h"

#include <atomic>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace {

struct Detected {
    bool aes = false;
    bool sha = false;
    bool mulx = false;
    bool ifma = false;
    Detected() {
#if defined(__x86_64__) || defined(__i386__)
        unsigned a = 0, b = 0, c = 0, d = 0;
        if (!__get_cpuid(1, &a, &b, &c, &d)) return;
        const bool ssse3 = c & (1u << 9), sse41 = c & (1u << 19);
        aes = ssse3 && sse41 && (c & (1u << 25)) && (c & (1u << 1));
        if (__get_cpuid_count(7, 0, &a, &b, &c, &d)) {
            sha = ssse3 && sse41 && (b & (1u << 29));
#if defined(__x86_64__)
            mulx = (b & (1u << 8)) && (b & (1u << 19));
            // AVX512F, AVX512IFMA, AVX512VL, and the system saving the vector and mask state (XCR0).
            const bool ifmaBits = (b & (1u << 16)) && (b & (1u << 21)) && (b & (1u << 31));
            unsigned a1 = 0, b1 = 0, c1 = 0, d1 = 0;
            __get_cpuid(1, &a1, &b1, &c1, &d1);
            if (ifmaBits && (c1 & (1u << 27))) {
                unsigned lo = 0, hi = 0;
                __asm__("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
                ifma = (lo & 0xE6) == 0xE6;
            }
#endif
        }
#endif
    }
};

const Detected& detected() {
    static const Detected d;
    return d;
}

std::atomic<bool> st_portable{false};
std::atomic<bool> st_withoutIfma{false};

}  // namespace

bool cpu_HasAesNi() { return detected().aes; }

bool cpu_HasShaNi() { return detected().sha; }

bool cpu_HasMulx() { return detected().mulx; }

bool cpu_HasIfma() { return detected().ifma; }

bool cpu_UseAesNi() { return detected().aes && !st_portable.load(std::memory_order_relaxed); }

bool cpu_UseShaNi() { return detected().sha && !st_portable.load(std::memory_order_relaxed); }

bool cpu_UseMulx() { return detected().mulx && !st_portable.load(std::memory_order_relaxed); }

bool cpu_UseIfma() {
    return detected().ifma && !st_portable.load(std::memory_order_relaxed) &&
           !st_withoutIfma.load(std::memory_order_relaxed);
}

void cpu_ForcePortable(bool on) { st_portable.store(on, std::memory_order_relaxed); }

void cpu_ForceWithoutIfma(bool on) { st_withoutIfma.store(on, std::memory_order_relaxed); }

#include "common/ByteChecksum.h"

#include <cstring>

#if defined(__x86_64__) || defined(_M_X64)
#include <immintrin.h>
#define VERADESK_CHECKSUM_X86 1
#endif

// Each save checks every byte it copies from the old claims file (a year is 240 MB): the pass
// must cost little beside the copy itself (store_bench: under 5 % of a save). Stripes of 64 bytes
// go into eight 64-bit accumulators as multiplications of the two 32-bit halves of each word,
// mixed with a key that changes from stripe to stripe, so that the same bytes in another order
// give another sum. AVX2 where the processor has it, SSE2 otherwise (every x86-64), plain code
// elsewhere; all three give the same value.

namespace {

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9ULL;
constexpr std::size_t kStripe = 64;
constexpr std::uint64_t kKeys[8] = {0xbe4ba423396cfeb8ULL, 0x1cad21f72c81017cULL, 0xdb979083e96dd4deULL,
                                    0x1f67b3b7a4a44072ULL, 0x78e5c0cc4ee679cbULL, 0x2172ffcc7dd05a82ULL,
                                    0x8e2443f7744608b8ULL, 0x4c263a81e69035e0ULL};

inline std::uint64_t load(const char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// One word into its accumulator: what every path computes per 8 bytes.
inline std::uint64_t round(std::uint64_t acc, std::uint64_t word, std::uint64_t key)
{
    const std::uint64_t mixed = word ^ key;
    return acc + (mixed & 0xFFFFFFFFULL) * (mixed >> 32) + ((word << 32) | (word >> 32));
}

void stripes_plain(const char* p, std::size_t stripes, std::uint64_t* acc)
{
    for (std::size_t s = 0; s < stripes; ++s, p += kStripe)
        for (int lane = 0; lane < 8; ++lane)
            acc[lane] = round(acc[lane], load(p + 8 * lane), kKeys[lane] + s);
}

#ifdef VERADESK_CHECKSUM_X86
inline __m128i round_sse2(__m128i acc, __m128i data, __m128i key)
{
    const __m128i mixed = _mm_xor_si128(data, key);
    const __m128i product = _mm_mul_epu32(mixed, _mm_shuffle_epi32(mixed, 0x31));
    return _mm_add_epi64(acc, _mm_add_epi64(product, _mm_shuffle_epi32(data, 0xB1)));
}

void stripes_sse2(const char* p, std::size_t stripes, std::uint64_t* acc)
{
    __m128i a[4], k[4];
    for (int i = 0; i < 4; ++i) {
        a[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(acc + 2 * i));
        k[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kKeys + 2 * i));
    }
    const __m128i one = _mm_set1_epi64x(1);
    for (std::size_t s = 0; s < stripes; ++s, p += kStripe) {
        for (int i = 0; i < 4; ++i) {
            a[i] = round_sse2(a[i], _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i)), k[i]);
            k[i] = _mm_add_epi64(k[i], one);
        }
    }
    for (int i = 0; i < 4; ++i)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(acc + 2 * i), a[i]);
}

__attribute__((target("avx2"))) void stripes_avx2(const char* p, std::size_t stripes, std::uint64_t* acc)
{
    __m256i a0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(acc));
    __m256i a1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(acc + 4));
    __m256i k0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kKeys));
    __m256i k1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kKeys + 4));
    const __m256i one = _mm256_set1_epi64x(1);
    for (std::size_t s = 0; s < stripes; ++s, p += kStripe) {
        const __m256i d0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i d1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        const __m256i m0 = _mm256_xor_si256(d0, k0);
        const __m256i m1 = _mm256_xor_si256(d1, k1);
        a0 = _mm256_add_epi64(a0, _mm256_add_epi64(_mm256_mul_epu32(m0, _mm256_shuffle_epi32(m0, 0x31)),
                                                   _mm256_shuffle_epi32(d0, 0xB1)));
        a1 = _mm256_add_epi64(a1, _mm256_add_epi64(_mm256_mul_epu32(m1, _mm256_shuffle_epi32(m1, 0x31)),
                                                   _mm256_shuffle_epi32(d1, 0xB1)));
        k0 = _mm256_add_epi64(k0, one);
        k1 = _mm256_add_epi64(k1, one);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(acc), a0);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(acc + 4), a1);
}

using StripeFunction = void (*)(const char*, std::size_t, std::uint64_t*);

StripeFunction best_stripes()
{
    return __builtin_cpu_supports("avx2") ? stripes_avx2 : stripes_sse2;
}
#endif

inline std::uint64_t finish(std::uint64_t h)
{
    h ^= h >> 33;
    h *= kPrime2;
    h ^= h >> 29;
    h *= kPrime3;
    h ^= h >> 32;
    return h;
}

} // namespace

std::uint64_t ByteChecksum::of(const char* data, std::size_t size)
{
    std::uint64_t acc[8] = {kPrime1, kPrime2, kPrime3, kPrime1 ^ kPrime2, kPrime2 ^ kPrime3, kPrime3 ^ kPrime1,
                            kPrime1 + kPrime3, kPrime2 + kPrime1};
    const std::size_t stripes = size / kStripe;
#ifdef VERADESK_CHECKSUM_X86
    static const StripeFunction stripes_fast = best_stripes();
    stripes_fast(data, stripes, acc);
#else
    stripes_plain(data, stripes, acc);
#endif
    std::uint64_t h = std::uint64_t(size) * kPrime1;
    for (const std::uint64_t lane : acc)
        h = (h ^ finish(lane)) * kPrime2 + kPrime3;
    for (const char* p = data + stripes * kStripe; p < data + size; ++p)
        h = ((h ^ static_cast<unsigned char>(*p)) * kPrime1) ^ (h >> 29);
    return finish(h);
}

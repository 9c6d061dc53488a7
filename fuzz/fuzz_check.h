#pragma once
// What the fuzzers share: the input read as the windows-1251 text the files and the server hold, and a
// check that stops the run like a crash, so libFuzzer keeps the input that broke a promise.
#include "game/text1251.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace trevonia::fuzz {

inline QString text_of(const uint8_t* data, size_t size)
{
    return from1251(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
}

[[noreturn]] inline void failed(const char* check, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, check);
    std::abort();
}

} // namespace trevonia::fuzz

#define FUZZ_CHECK(condition) ((condition) ? void() : trevonia::fuzz::failed(#condition, __FILE__, __LINE__))

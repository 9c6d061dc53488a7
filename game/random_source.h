#pragma once
// Uniform numbers on [0, 1): seeded from the clock in the game, from a fixed seed in tests.
#include <random>

namespace trevonia {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double next() = 0;
};

class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(unsigned seed) : engine_(seed) {}
    double next() override { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }
    void reseed(unsigned seed) { engine_.seed(seed); }

private:
    std::mt19937 engine_;
};

inline int random_column(RandomSource& r)
{
    return static_cast<int>(r.next() * 6 + 1);
}
inline int random_row(RandomSource& r)
{
    return static_cast<int>(r.next() * 5 + 1);
}
inline int random_colour(RandomSource& r)
{
    return static_cast<int>(r.next() * 3 + 1);
}

} // namespace trevonia

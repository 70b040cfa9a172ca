// The game's pseudo-random sequence.
#include "random_source.h"

namespace zarvelle {

float GameRandom::draw()
{
    ++m_draws;
    const auto top24 = static_cast<uint32_t>(m_engine() >> 8);
    return static_cast<float>(top24) * 0x1p-24f;
}

} // namespace zarvelle

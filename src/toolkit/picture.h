// A handle to one of the built-in pictures; the form copies handles, never pixels.
#pragma once

#include <cstdint>

namespace toolkit {

class Picture {
public:
    static constexpr int16_t faceCount = 56;

    constexpr Picture() = default;
    static constexpr Picture face(int16_t k) { return Picture(static_cast<int16_t>(k + 1)); }
    static constexpr Picture back() { return Picture(faceCount + 1); }

    constexpr bool isNone() const { return m_id == 0; }
    constexpr bool isBack() const { return m_id == faceCount + 1; }
    constexpr bool isFace() const { return m_id >= 1 && m_id <= faceCount; }
    // Only meaningful when isFace().
    constexpr int16_t faceNumber() const { return static_cast<int16_t>(m_id - 1); }

    friend constexpr bool operator==(Picture, Picture) = default;

private:
    constexpr explicit Picture(int16_t id) : m_id(id) {}
    int16_t m_id = 0;
};

} // namespace toolkit

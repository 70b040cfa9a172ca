// The card pictures the game was built with, as they must look on screen: each inside a black-bordered box.
#pragma once

#include "image.h"

#include <array>
#include <optional>
#include <string>
#include <unordered_map>

namespace e2e {

class Artwork {
public:
    static constexpr int faceCount = 56;

    // Loaded once from the artwork folder; problem() says what is missing or malformed.
    static const Artwork& get();

    const std::string& problem() const { return m_problem; }
    bool complete() const { return m_problem.empty(); }

    // 57x57 boxes at (0,0): the 1-px black border and the 55x55 picture inside it.
    const Image& backBox() const { return m_back; }
    const Image& faceBox(int face) const { return m_faces[static_cast<size_t>(face)]; }
    // Which face a 55x55 picture is, by its pixels.
    std::optional<int> faceOf(const Image& picture) const;
    bool isBack(const Image& picture) const;

private:
    Artwork();

    std::string m_problem;
    Image m_back;
    std::array<Image, faceCount> m_faces;
    std::unordered_map<uint64_t, int> m_byHash;
};

// A box image moved to a slot or any other place on screen.
Image boxAt(const Image& box, const Rect& where);

} // namespace e2e

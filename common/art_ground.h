// The ground of a square of the program's art: what the window icon and the desktop icons leave
// transparent around the drawing.
#pragma once

#include <cstdint>
#include <vector>

// Whether each pixel of a side x side square (row after row) is ground: reached from the square's
// edge without crossing the drawing's darkest colour (its outline) or its lightest (its pages).
// Colours are compared on their low 24 bits, so 0x00RRGGBB and RGBA bytes alike will do.
inline std::vector<bool> artGround(const std::vector<std::uint32_t>& square, int side) {
  constexpr std::uint32_t kColour = 0x00FFFFFFu;
  auto brightness = [](std::uint32_t pixel) {
    return static_cast<int>((pixel & 0xFF) + ((pixel >> 8) & 0xFF) + ((pixel >> 16) & 0xFF));
  };
  std::uint32_t darkest = square[0] & kColour;
  std::uint32_t lightest = darkest;
  for (std::uint32_t pixel : square) {
    if (brightness(pixel) < brightness(darkest)) darkest = pixel & kColour;
    if (brightness(pixel) > brightness(lightest)) lightest = pixel & kColour;
  }
  std::vector<bool> ground(square.size(), false);
  std::vector<int> pending;
  for (int i = 0; i < side; ++i) {
    for (int edge : {i, (side - 1) * side + i, i * side, i * side + side - 1})
      pending.push_back(edge);
  }
  while (!pending.empty()) {
    const int at = pending.back();
    pending.pop_back();
    const std::uint32_t colour = square[at] & kColour;
    if (ground[at] || colour == darkest || colour == lightest) continue;
    ground[at] = true;
    const int x = at % side;
    const int y = at / side;
    if (x > 0) pending.push_back(at - 1);
    if (x + 1 < side) pending.push_back(at + 1);
    if (y > 0) pending.push_back(at - side);
    if (y + 1 < side) pending.push_back(at + side);
  }
  return ground;
}

// The ground around a drawing: what the window icon and the desktop icons leave transparent.
#include "common/art_ground.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A square drawn with letters: '#' the outline (the darkest colour), 'o' the pages (the
// lightest), '.' and ',' two colours in between; '.' without alpha, as the window icon's cell.
std::vector<std::uint32_t> drawn(const std::vector<std::string>& rows) {
  std::vector<std::uint32_t> square;
  for (const std::string& row : rows) {
    for (char c : row) {
      switch (c) {
        case '#': square.push_back(0xFF101010u); break;
        case 'o': square.push_back(0xFFF0F0F0u); break;
        case '.': square.push_back(0x00808080u); break;
        default: square.push_back(0xFF707070u); break;
      }
    }
  }
  return square;
}

// The ground as rows of 'g' (ground) and 'x' (drawing).
std::vector<std::string> groundOf(const std::vector<std::string>& rows) {
  const int side = static_cast<int>(rows.size());
  const std::vector<bool> ground = artGround(drawn(rows), side);
  std::vector<std::string> shown(side);
  for (int i = 0; i < side * side; ++i) shown[i / side] += ground[i] ? 'g' : 'x';
  return shown;
}

TEST(ArtGround, IsWhatTheEdgeReachesWithoutCrossingTheOutlineOrThePages) {
  const struct {
    const char* name;
    std::vector<std::string> art;
    std::vector<std::string> ground;
  } cases[] = {
      {"outline and pages close the inside",
       {".....", ".#o#.", ".o,o.", ".#o#.", "....."},
       {"ggggg", "gxxxg", "gxxxg", "gxxxg", "ggggg"}},
      {"a gap lets the ground in",
       {".....", ".#o#.", ".o,..", ".#o#.", "....."},
       {"ggggg", "gxxxg", "gxggg", "gxxxg", "ggggg"}},
      {"an outline on the edge leaves no ground",
       {"#####", "#,,,#", "#,o,#", "#,,,#", "#####"},
       {"xxxxx", "xxxxx", "xxxxx", "xxxxx", "xxxxx"}},
  };
  for (const auto& c : cases) EXPECT_EQ(groundOf(c.art), c.ground) << c.name;
}

}  // namespace

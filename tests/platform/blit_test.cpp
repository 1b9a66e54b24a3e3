// Block transfers: BitBlt and StretchBlt between memory DCs and surface DCs.
#include <gtest/gtest.h>

#include "canvas.h"
#include "platform/gdi/surface_dc.h"

namespace {

// A 4 x 4 source whose every pixel has its own colour: red = 10 * x, green = 10 * y.
struct Source {
  Canvas canvas{4, 4};
  Source() {
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) SetPixel(canvas.dc, x, y, RGB(10 * x, 10 * y, 1));
    }
  }
};

TEST(BitBlt, CopiesTheBlockToItsPlace) {
  Source source;
  Canvas dest(8, 8);
  EXPECT_TRUE(BitBlt(dest.dc, 3, 2, 2, 3, source.canvas.dc, 1, 1, SRCCOPY));
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      bool inBlock = x >= 3 && x < 5 && y >= 2 && y < 5;
      COLORREF expected = inBlock ? RGB(10 * (x - 2), 10 * (y - 1), 1) : 0xFFFFFF;
      EXPECT_EQ(dest.at(x, y), expected) << x << "," << y;
    }
  }
}

TEST(BitBlt, ClipsToTheDestinationClipAndSkipsPixelsOutsideTheSource) {
  Source source;
  Canvas dest(8, 8);
  HRGN clip = CreateRectRgn(0, 0, 8, 3);
  SelectClipRgn(dest.dc, clip);
  DeleteObject(clip);
  // The block reaches two columns past the source's right edge and below the clip.
  BitBlt(dest.dc, 0, 0, 6, 6, source.canvas.dc, 0, 0, SRCCOPY);
  SelectClipRgn(dest.dc, nullptr);
  EXPECT_EQ(dest.at(3, 2), RGB(30, 20, 1));
  EXPECT_EQ(dest.at(4, 0), 0xFFFFFFu);  // outside the source
  EXPECT_EQ(dest.at(0, 3), 0xFFFFFFu);  // outside the clip
}

TEST(BitBlt, OverlappingCopyWithinOneDcReadsBeforeWriting) {
  Source source;
  BitBlt(source.canvas.dc, 1, 0, 3, 4, source.canvas.dc, 0, 0, SRCCOPY);
  for (int x = 1; x < 4; ++x) EXPECT_EQ(source.canvas.at(x, 2), RGB(10 * (x - 1), 20, 1)) << x;
}

TEST(BitBlt, FromAMemoryDcIntoASurfaceDcAtItsOrigin) {
  Source source;
  Surface screen(10, 10, 0xFFFFFF);
  HDC dc = createSurfaceDC(screen, POINT{4, 4}, Region::fromRect(4, 4, 10, 10));
  BitBlt(dc, -2, 0, 4, 4, source.canvas.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(screen.at(4, 4), pixelFromColor(RGB(20, 0, 1)));
  EXPECT_EQ(screen.at(3, 4), 0xFFFFFFu);  // left of the window: not visible
  releaseSurfaceDC(dc);
}

TEST(StretchBlt, NearestNeighbourScalesEachSourcePixelToABlock) {
  Source source;
  Canvas dest(8, 8);
  StretchBlt(dest.dc, 0, 0, 8, 8, source.canvas.dc, 0, 0, 4, 4, SRCCOPY);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(dest.at(x, y), RGB(10 * (x / 2), 10 * (y / 2), 1)) << x << "," << y;
  }
  // A 1 x 3 piece stretched to 5 x 3 repeats its one column.
  PatBlt(dest.dc, 0, 0, 8, 8, WHITENESS);
  StretchBlt(dest.dc, 1, 1, 5, 3, source.canvas.dc, 2, 0, 1, 3, SRCCOPY);
  for (int x = 1; x < 6; ++x) EXPECT_EQ(dest.at(x, 3), RGB(20, 20, 1)) << x;
  EXPECT_EQ(dest.at(6, 3), 0xFFFFFFu);
}

}  // namespace

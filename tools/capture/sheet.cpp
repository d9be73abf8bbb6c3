// The contact sheet's cells, filled one frame at a time.
#include "tools/capture/sheet.h"

#include <algorithm>

#include "tools/capture/image_out.h"

CContactSheet::CContactSheet(int count, int w, int h, int s, int c)
    : width(w), height(h), shrink(s), columns(c), cellWidth(w / s), cellHeight(h / s)
{
    // Rows round up and the width counts only the columns used: 5 frames in rows of 4 make a sheet
    // 4 cells wide and 2 high, 3 frames one row of 3 cells.
    const int rows = (count + columns - 1) / columns;
    sheetWidth = std::min(count, columns) * cellWidth;
    sheetHeight = rows * cellHeight;
    rgb.assign(static_cast<size_t>(sheetWidth) * sheetHeight * 3, 0);
}

void CContactSheet::place(int index, const unsigned char *rgba)
{
    // `index` must be below the `count` given to the constructor, or the cell falls outside `rgb`.
    const int ox = (index % columns) * cellWidth, oy = (index / columns) * cellHeight;
    for (int cy = 0; cy < cellHeight; cy++) {
        for (int cx = 0; cx < cellWidth; cx++) {
            // Box filter over the shrink x shrink block; source rows are bottom first.
            unsigned sum[3] = {0, 0, 0};
            for (int sy = 0; sy < shrink; sy++) {
                // Flips the bottom-first source so the cell is top first; source pixels past
                // cellWidth x shrink or cellHeight x shrink are never read.
                const int row = height - 1 - (cy * shrink + sy);
                const unsigned char *p = rgba + (static_cast<size_t>(row) * width + cx * shrink) * 4;
                for (int sx = 0; sx < shrink; sx++, p += 4)
                    for (int c = 0; c < 3; c++)
                        sum[c] += p[c];
            }
            unsigned char *dst = rgb.data() + (static_cast<size_t>(oy + cy) * sheetWidth + ox + cx) * 3;
            for (int c = 0; c < 3; c++)
                dst[c] = static_cast<unsigned char>(sum[c] / (shrink * shrink));
        }
    }
}

bool CContactSheet::write(const std::string &path, std::string &error) const
{
    return writeRgbPng(path, rgb.data(), sheetWidth, sheetHeight, EPngCompression::Small, error);
}

// A contact sheet: frames shrunk as they come and laid side by side, so that
// only the sheet itself is ever held, however many frames it shows.
#pragma once

#include <string>
#include <vector>

class CContactSheet {
public:
    // `count` cells of frames `width` x `height` shrunk by `shrink`, in rows
    // of `columns`.
    CContactSheet(int count, int width, int height, int shrink, int columns);

    // Frame RGBA, bottom row first, into cell `index` (box filtered).
    void place(int index, const unsigned char *rgba);
    // False with "PATH: reason" in `error`.
    bool write(const std::string &path, std::string &error) const;

private:
    int width;
    int height;
    int shrink;
    int columns;
    int cellWidth;
    int cellHeight;
    int sheetWidth;
    int sheetHeight;
    std::vector<unsigned char> rgb;
};

// Names for a message: the first few, then how many more there are.
#pragma once

#include <string>
#include <vector>

// "a, b, c and 4 more" for seven names and most 3.
inline std::string someOf(const std::vector<std::string> &names, size_t most)
{
    std::string text;
    for (size_t i = 0; i < names.size() && i < most; ++i)
        text += (i > 0 ? ", " : "") + names[i];
    if (names.size() > most)
        text += " and " + std::to_string(names.size() - most) + " more";
    return text;
}

// Records every MessageBoxA while alive; test programs never show a dialog.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/messageboxes.h"

struct SMessageBox {
    std::string text;
    std::string caption;
};

// The box the demo shows for id, with the file's path for a text that names one.
inline SMessageBox expectedBox(EMessageBox id, const std::string &path = "")
{
    return {messageBoxLine(id, path.c_str()), messageBoxText(id).caption};
}

inline bool operator==(const SMessageBox &a, const SMessageBox &b)
{
    return a.text == b.text && a.caption == b.caption;
}

inline std::ostream &operator<<(std::ostream &out, const SMessageBox &box)
{
    return out << '"' << box.caption << ": " << box.text << '"';
}

class CMessageBoxRecorder {
public:
    CMessageBoxRecorder();
    ~CMessageBoxRecorder();

    std::vector<SMessageBox> boxes;
};

// Every message box the demo shows, written once: X(id, caption, text). The
// demo shows them by id and the tests expect them by id. A text that names
// a file ends in a space, and the file's path follows it.
#pragma once

#include <string>

#include "platform/platform.h"

#define FJOLBAR_MESSAGE_BOXES(X)                                                \
    X(NoFlashpoints, "CTimer::loadPoints", "Unable to open flashpoints")        \
    X(NoDisplaySettings, "Error", "Unable to get displaysettings")              \
    X(NoFullscreen, "CGLWindow::initWindow", "Unable to switch to fullscreen")  \
    X(NoPixelFormat, "initGL()", "Unable to find a suitable pixelformat")       \
    X(PixelFormatNotSet, "initGL()", "Unable to set pixel format")              \
    X(NoContext, "initGL()", "Unable to create HRC")                            \
    X(ContextNotSelected, "initGL()", "Unable to select HRC")                   \
    X(WrongSoundLibrary, "CFmod::init()", "Wrong DLL?")                         \
    X(JpegNotOpened, "Cjpeg::loadImage()", "Unable to open ")                   \
    X(JpegNotDecoded, "Cjpeg::loadImage()", "Unable to decode ")                \
    X(JpegOutOfMemory, "Cjpeg::loadImage()", "Out of memory decoding ")         \
    X(TgaDepth, "CTGA::loadImage()", "Unsupported TGA depth")                   \
    X(TgaCorrupt, "CTGA::loadImage()", "Corrupt TGA file")                      \
    X(TgaOutOfMemory, "CTGA::loadImage()", "Out of memory reading ")            \
    X(ObjectNotOpened, "COLVBrush::loadFromFile", "Unable to open object file") \
    X(ObjectCorrupt, "COLVBrush::loadFromFile", "Corrupt object file")

#define FJOLBAR_MESSAGE_BOX_ID(id, caption, text) id,
enum class EMessageBox { FJOLBAR_MESSAGE_BOXES(FJOLBAR_MESSAGE_BOX_ID) };
#undef FJOLBAR_MESSAGE_BOX_ID

struct SMessageBoxText {
    const char *caption;
    const char *text;
};

#define FJOLBAR_MESSAGE_BOX_TEXT(id, caption, text) {caption, text},
inline constexpr SMessageBoxText kMessageBoxes[] = {FJOLBAR_MESSAGE_BOXES(FJOLBAR_MESSAGE_BOX_TEXT)};
#undef FJOLBAR_MESSAGE_BOX_TEXT

inline const SMessageBoxText &messageBoxText(EMessageBox id)
{
    return kMessageBoxes[static_cast<int>(id)];
}

// The text of a box, with the file's path after it for those that name one.
inline std::string messageBoxLine(EMessageBox id, const char *path = nullptr)
{
    return std::string(messageBoxText(id).text) + (path ? path : "");
}

// Shows the box with an OK button only; owner null for none.
inline void showMessageBox(HWND owner, EMessageBox id, const char *path = nullptr)
{
    MessageBoxA(owner, messageBoxLine(id, path).c_str(), messageBoxText(id).caption, MB_OK);
}

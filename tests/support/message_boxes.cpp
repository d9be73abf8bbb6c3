/*
 * Sends the host's message boxes into boxes while the recorder lives. Destruction removes the sink
 * and sends boxes to stderr.
 */
#include "tests/support/message_boxes.h"

#include "platform/host.h"

CMessageBoxRecorder::CMessageBoxRecorder()
{
    hostSetMessageBoxSink([this](const std::string &text, const std::string &caption) {
        boxes.push_back({text, caption});
    });
}

CMessageBoxRecorder::~CMessageBoxRecorder()
{
    hostSetMessageBoxSink(nullptr);
    hostUseStderrMessageBoxes();
}

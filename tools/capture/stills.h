// The --at output: the frame nearest each time asked for, as DIR/tSSS.mmm.png
// (times that fall on one frame share one file), and with --sheet those
// frames side by side in one picture.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tools/capture/options.h"
#include "tools/capture/plan.h"
#include "tools/capture/sheet.h"

class CPngPool;

class CStills {
public:
    CStills(const SCaptureOptions &options, const std::vector<SStill> &stills, CPngPool &pool);

    // Makes and tries the folder, and the sheet's. False with the reason.
    bool prepare(std::string &error);
    // One line for each frame that several times share, to say before the run.
    std::vector<std::string> sharedFrames() const;
    // Writes the stills of frame k; at the timeline's last frame (`last`)
    // also every one ahead of it. False once a file was lost, or when
    // `stopAsked` turned true while waiting for the pool.
    bool take(long long frame, bool last, const unsigned char *rgba, const std::function<bool()> &stopAsked);
    // After the pool has finished: the sheet, when every still was reached.
    // False with the reason.
    bool finish(std::string &error);

    long long filesWritten() const;
    // --at times whose frame was never reached.
    long long timesMissed() const;
    // Why a file was lost, or "" (a stop is not a failure).
    std::string failure() const;
    const std::string &folder() const { return options.outDir; }
    bool sheetWritten() const { return sheetDone; }

private:
    std::string fileOf(const SStill &still) const;

    const SCaptureOptions &options;
    std::vector<SStill> stills;
    std::vector<bool> reached;
    CPngPool &pool;
    std::unique_ptr<CContactSheet> sheet;
    bool sheetDone = false;
    mutable std::mutex lock;  // the pool's threads report here
    long long written = 0;
    std::string firstError;
};

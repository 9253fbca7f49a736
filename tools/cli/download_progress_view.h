// How "tz58-cli download" shows its targets: on a terminal one line per target redrawn in place,
// otherwise one line per target and change of step.
#pragma once

#include "download_target.h"

#include <QElapsedTimer>
#include <QIODevice>
#include <QStringList>
#include <vector>

namespace tz58::cli
{

class DownloadProgressView
{
public:
    // Redraws on a terminal at most this often while nothing has finished.
    static constexpr qint64 RedrawIntervalMs = 50;

    DownloadProgressView(QIODevice &out, bool terminal, const std::vector<DownloadTarget *> &targets);

    // Called whenever a target's status or step changes; `force` redraws at once.
    void update(bool force = false);

private:
    QString lineOf(const DownloadTarget &target) const;
    void write(const QString &text);

    QIODevice &out_;
    bool terminal_;
    std::vector<DownloadTarget *> targets_;
    QStringList printedSteps_;
    int labelWidth_ = 0;
    bool drawn_ = false;
    QElapsedTimer sinceRedraw_;
};

} // namespace tz58::cli

// How "tz58-cli download" shows its controllers on standard error: on a terminal one line per
// controller redrawn in place; otherwise timestamped lines, one per controller and change of
// step and one per 10 % of the image with an estimate of the time left, and a summary at the end.
#pragma once

#include "download/multi_download.h"

#include <QElapsedTimer>
#include <QIODevice>
#include <QStringList>
#include <functional>
#include <vector>

namespace tz58::cli
{

class DownloadProgressView
{
public:
    // Redraws on a terminal at most this often while nothing has finished.
    static constexpr qint64 RedrawIntervalMs = 50;
    // The time at the start of each line when not on a terminal.
    using TimeText = std::function<QString()>;

    // `names` holds one name per target of `download`, in its order.
    DownloadProgressView(QIODevice &out, bool terminal, const MultiDownload &download, QStringList names,
                         const Clock &clock, TimeText timeText);

    // Called whenever a target changes; `force` redraws at once.
    void update(bool force = false);
    // "3 of 3 rooms succeeded in 4.2 s"
    static QString summary(int succeeded, int total, qint64 elapsedMs);

private:
    struct Shown {
        QString step;
        int decile = 0;
        qint64 firstProgressMs = -1;
        qint64 firstProgressBytes = 0;
    };
    QString lineOf(int index) const;
    void logTarget(int index);
    void write(const QString &text);

    QIODevice &out_;
    bool terminal_;
    const MultiDownload &download_;
    QStringList names_;
    const Clock &clock_;
    TimeText timeText_;
    std::vector<Shown> shown_;
    int nameWidth_ = 0;
    bool drawn_ = false;
    QElapsedTimer sinceRedraw_;
};

} // namespace tz58::cli

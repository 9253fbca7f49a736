// The progress output of "tz58-cli download".
#include "download_progress_view.h"

#include "english_texts.h"

namespace tz58::cli
{

// shown_ gets one entry per name, and every index used below addresses both names_ and the
// download's targets, so the two lists must line up.
DownloadProgressView::DownloadProgressView(QIODevice &out, bool terminal, const MultiDownload &download,
                                           QStringList names, const Clock &clock, TimeText timeText)
    : out_(out), terminal_(terminal), download_(download), names_(std::move(names)), clock_(clock),
      timeText_(std::move(timeText)), shown_(std::size_t(names_.size()))
{
    // nameWidth_ ends as the longest name's length, used to pad names into one column on the
    // terminal.
    for (const QString &name : names_)
        nameWidth_ = std::max(nameWidth_, int(name.size()));
}

// Milliseconds are printed as seconds with one decimal, e.g. 4230 gives "4.2"; a total of 1 uses
// the singular "room".
QString DownloadProgressView::summary(int succeeded, int total, qint64 elapsedMs)
{
    return QStringLiteral("%1 of %2 %3 succeeded in %4 s")
        .arg(succeeded)
        .arg(total)
        .arg(total == 1 ? QStringLiteral("room") : QStringLiteral("rooms"))
        .arg(double(elapsedMs) / 1000.0, 0, 'f', 1);
}

QString DownloadProgressView::lineOf(int index) const
{
    const DownloadTarget &t = download_.target(index);
    QString line =
        names_.at(index).leftJustified(nameWidth_) + QStringLiteral("  ") + english::targetStepText(t);
    if (t.phase() == DownloadTarget::Phase::Downloading && t.bytesTotal() > 0)
        line += QStringLiteral(", %1%").arg(t.percent());
    else if (t.phase() == DownloadTarget::Phase::Failed)
        line += QStringLiteral(" at ") + english::targetFailureText(t.failure());
    return line;
}

void DownloadProgressView::update(bool force)
{
    if (terminal_) {
        // Unforced redraws come at most every RedrawIntervalMs; the first draw and every forced
        // draw go through.
        if (drawn_ && !force && sinceRedraw_.isValid() && sinceRedraw_.elapsed() < RedrawIntervalMs)
            return;
        QString text;
        // Back to the first line of the block, then every line cleared and written again.
        if (drawn_)
            text += QStringLiteral("\x1b[%1A").arg(download_.size());
        for (int i = 0; i < download_.size(); ++i)
            text += QStringLiteral("\r\x1b[K") + lineOf(i) + QLatin1Char('\n');
        write(text);
        drawn_ = true;
        sinceRedraw_.start();
        return;
    }
    for (int i = 0; i < download_.size(); ++i) {
        const DownloadTarget &t = download_.target(i);
        // A finished target's line waits for its last status text, which comes with `force`.
        if ((t.finished() && !force) || t.phase() == DownloadTarget::Phase::Idle)
            continue;
        logTarget(i);
    }
}

void DownloadProgressView::logTarget(int index)
{
    const DownloadTarget &t = download_.target(index);
    Shown &shown = shown_[std::size_t(index)];
    const QString prefix = timeText_() + QLatin1Char(' ') + names_.at(index) + QStringLiteral(": ");
    const qint64 now = clock_.nowMs();
    // The first update with acknowledged bytes fixes the base time and byte count for the rate.
    if (t.bytesDone() > 0 && shown.firstProgressMs < 0) {
        shown.firstProgressMs = now;
        shown.firstProgressBytes = t.bytesDone();
    }
    // One line each time the image passes another tenth, with the time left at the rate since
    // the first acknowledged block.
    const int decile = t.percent() / 10;
    // decile starts at 0, so the first line comes at 10 %, and a jump from 5 % to 34 % gives one
    // line, not three.
    if (decile > shown.decile) {
        shown.decile = decile;
        QString eta = QStringLiteral("?");
        // Example: base at 1000 ms with 200 bytes, now 3000 ms with 2200 of 10000 bytes: 2000 ms
        // over 2000 bytes is 1 ms per byte, and 7800 bytes left give "7.8"; no bytes since the
        // base leaves "?".
        const qint64 bytes = t.bytesDone() - shown.firstProgressBytes;
        if (t.succeeded()) {
            eta = QStringLiteral("0.0");
        } else if (bytes > 0) {
            const double msPerByte = double(now - shown.firstProgressMs) / double(bytes);
            eta = QString::number(msPerByte * double(t.bytesTotal() - t.bytesDone()) / 1000.0, 'f', 1);
        }
        write(prefix + QStringLiteral("%1% (%2 of %3 bytes), ETA %4 s\n")
                           .arg(t.percent())
                           .arg(t.succeeded() ? t.bytesTotal() : t.bytesDone())
                           .arg(t.bytesTotal())
                           .arg(eta));
    }
    // The step line is written only when its text differs from the last one logged for this
    // target.
    const QString step = english::targetStepText(t);
    if (step == shown.step)
        return;
    shown.step = step;
    write(prefix + step + QLatin1Char('\n'));
}

void DownloadProgressView::write(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    // Progress output is best effort: a closed pipe must not stop the downloads.
    if (out_.write(bytes) != bytes.size())
        return;
}

} // namespace tz58::cli

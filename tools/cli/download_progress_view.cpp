// The progress output of "tz58-cli download".
#include "download_progress_view.h"

namespace tz58::cli
{

DownloadProgressView::DownloadProgressView(QIODevice &out, bool terminal,
                                           const std::vector<DownloadTarget *> &targets)
    : out_(out), terminal_(terminal), targets_(targets)
{
    for (const DownloadTarget *t : targets_) {
        labelWidth_ = std::max(labelWidth_, int(t->endpoint().label().size()));
        printedSteps_ << QString();
    }
}

QString DownloadProgressView::lineOf(const DownloadTarget &target) const
{
    return target.endpoint().label().leftJustified(labelWidth_) + QStringLiteral("  ") + target.status();
}

void DownloadProgressView::update(bool force)
{
    if (terminal_) {
        if (drawn_ && !force && sinceRedraw_.isValid() && sinceRedraw_.elapsed() < RedrawIntervalMs)
            return;
        QString text;
        // Back to the first line of the block, then every line cleared and written again.
        if (drawn_)
            text += QStringLiteral("\x1b[%1A").arg(targets_.size());
        for (const DownloadTarget *t : targets_)
            text += QStringLiteral("\r\x1b[K") + lineOf(*t) + QLatin1Char('\n');
        write(text);
        drawn_ = true;
        sinceRedraw_.start();
        return;
    }
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        const DownloadTarget &t = *targets_[i];
        // A finished target's line waits for its last status text, which comes with `force`.
        if ((t.finished() && !force) || t.phase() == DownloadTarget::Phase::Idle)
            continue;
        QString step = t.stepText();
        if (t.finished())
            step += QStringLiteral(" (") + t.status() + QLatin1Char(')');
        if (step == printedSteps_[qsizetype(i)])
            continue;
        printedSteps_[qsizetype(i)] = step;
        write(t.endpoint().label() + QStringLiteral(": ") + step + QLatin1Char('\n'));
    }
}

void DownloadProgressView::write(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    // Progress output is best effort: a closed pipe must not stop the downloads.
    if (out_.write(bytes) != bytes.size())
        return;
}

} // namespace tz58::cli

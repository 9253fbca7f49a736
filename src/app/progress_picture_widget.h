// ProgressPictureWidget, the picture box Picture进度 of the download window: the green bar is
// drawn into it column by column, and it keeps what has been drawn until it is cleared.
#pragma once

#include "app/progress_track.h"

#include <QImage>
#include <QWidget>

namespace tz58
{

class ProgressPictureWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressPictureWidget(QWidget *parent = nullptr);

    void clearPicture();
    // Vertical green lines, 2 pixels wide, from the top to the bottom of the box, at every x of
    // the span.
    void drawColumns(ProgressTrack::Span span);
    const QImage &picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QImage picture_;
};

} // namespace tz58

// The pumping wait.
#include "shell/delay.h"

#include <QCoreApplication>
#include <QThread>

namespace tz58
{

void Fun_Delay(const Clock &clock, qint64 ms)
{
    const qint64 start = clock.nowMs();
    while (clock.nowMs() - start <= ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Without events pending the loop would spin; a short sleep keeps the waits (and the
        // 5-ms tick inside them) on time without burning a core.
        if (clock.nowMs() - start <= ms)
            QThread::usleep(200);
    }
}

} // namespace tz58

// Tests of the show's document state: what the caption shows, which events clear the modified
// flag, and what the edit history is told.
#include "show/show_document.h"

#include <QSignalSpy>
#include <QTest>

using namespace tz58;

// Each slot builds its own ShowDocument, so no flag, path or spy carries over from one test to the
// next.
class TestShowDocument : public QObject
{
    Q_OBJECT
private slots:
    // Each row pairs a path and a modified flag with the caption suffix expected: the file name
    // after a dash when a path is set, and " *" after that when modified; a never-saved, unedited
    // show gives an empty suffix.
    void captionSuffix_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("new show") << QString() << false << QString();
        QTest::newRow("new show, edited") << QString() << true << QStringLiteral(" *");
        QTest::newRow("saved") << QStringLiteral("/home/a/room12.TZ58") << false
                               << QStringLiteral(" — room12.TZ58");
        QTest::newRow("saved, edited")
            << QStringLiteral("/home/a/room12.TZ58") << true << QStringLiteral(" — room12.TZ58 *");
    }
    void captionSuffix()
    {
        QFETCH(QString, path);
        QFETCH(bool, modified);
        QFETCH(QString, suffix);
        ShowDocument document;
        // An empty path stands for a show never saved, so markSaved is skipped; setModified must
        // come after markSaved, because a save clears the flag, as storedStates checks.
        if (!path.isEmpty())
            document.markSaved(path);
        document.setModified(modified);
        QCOMPARE(document.captionSuffix(), suffix);
    }

    // Each way of reaching a stored state clears the flag and tells the history which kind it is.
    void storedStates_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("pathAfter");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("replaced");
        // Loading moves the path to the new file and emits replaced once, never stored.
        QTest::newRow("load") << "load"
                              << "/b/new.TZ58" << 0 << 1;
        QTest::newRow("save") << "save"
                              << "/b/new.TZ58" << 1 << 0;
        // markReplaced drops the path, so the path expected afterwards is the empty string.
        QTest::newRow("replaced") << "replace"
                                  << "" << 0 << 1;
    }
    void storedStates()
    {
        QFETCH(QString, event);
        QFETCH(QString, pathAfter);
        QFETCH(int, stored);
        QFETCH(int, replaced);
        ShowDocument document;
        // The show starts loaded and edited, so each event must both move the path and clear a set
        // flag; the spies are made after this so they count only the event's own signals.
        document.markLoaded(QStringLiteral("/a/old.TZ58"));
        document.setModified(true);
        QSignalSpy storedSpy(&document, &ShowDocument::stored);
        QSignalSpy replacedSpy(&document, &ShowDocument::replaced);
        QSignalSpy changedSpy(&document, &ShowDocument::changed);
        const QString newPath = QStringLiteral("/b/new.TZ58");
        if (event == QLatin1String("load"))
            document.markLoaded(newPath);
        else if (event == QLatin1String("save"))
            document.markSaved(newPath);
        else
            document.markReplaced(false);
        QVERIFY(!document.isModified());
        QCOMPARE(document.filePath(), pathAfter);
        QCOMPARE(storedSpy.count(), stored);
        QCOMPARE(replacedSpy.count(), replaced);
        // Exactly one changed signal per event, even when both the path and the flag move at once.
        QCOMPARE(changedSpy.count(), 1);
    }

    void recoveredShowStaysModified()
    {
        ShowDocument document;
        document.markSaved(QStringLiteral("/a/old.TZ58"));
        // Passing true keeps the show marked modified after a replace, while the path is dropped
        // just as with false.
        document.markReplaced(true);
        QVERIFY(document.isModified());
        QVERIFY(document.filePath().isEmpty());
        QCOMPARE(document.captionSuffix(), QStringLiteral(" *"));
    }

    void changedOnlyOnADifference()
    {
        ShowDocument document;
        QSignalSpy changed(&document, &ShowDocument::changed);
        // The flag is already false on a new document, so this is no difference and emits nothing.
        document.setModified(false);
        QCOMPARE(changed.count(), 0);
        document.setModified(true);
        // A second true is no difference either, so the count stays at one.
        document.setModified(true);
        QCOMPARE(changed.count(), 1);
    }

    // The question "is it modified?" first closes the edit under way, which may set the flag.
    void askingFlushesTheEditUnderWay()
    {
        ShowDocument document;
        int flushes = 0;
        // The flush captures the document by reference and sets the flag itself, so isModified can
        // only return true if it runs the flush before reading the flag.
        document.setEditFlush([&] {
            ++flushes;
            document.setModified(true);
        });
        QVERIFY(document.isModified());
        // One question runs the flush exactly once.
        QCOMPARE(flushes, 1);
    }
};

// No GUI application object is made, since only state and signals are tested.
QTEST_GUILESS_MAIN(TestShowDocument)
#include "tst_show_document.moc"

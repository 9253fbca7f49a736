// Tests of the file dialogs' naming rules.
#include "ui/file_dialogs.h"

#include <QTest>

using namespace tz58;

class TestFileDialogs : public QObject
{
    Q_OBJECT
private slots:
    // Each extension is named in the filter as "文件 (*.EXT)", and both dialog titles are fixed
    // texts that carry the Chinese word and the English one in brackets.
    void filterNamesTheExtension()
    {
        QCOMPARE(fileDialogFilter(ShowFileExtension()), QStringLiteral("文件 (*.TZ58)"));
        QCOMPARE(fileDialogFilter(ProgramFileExtension()), QStringLiteral("文件 (*.TZ58_CX)"));
        QCOMPARE(OpenDialogTitle(), QStringLiteral("打开文件(Open)"));
        QCOMPARE(SaveDialogTitle(), QStringLiteral("保存文件(Save)"));
    }

    // The rows show withExtension adding "." plus the extension unless the name already ends in
    // exactly that. The ending is compared with its case and as a whole, so one extension's ending
    // never stands for the other's.
    void saveNameGetsTheExtension_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("saved");
        QTest::newRow("no extension") << "/s/show"
                                      << "TZ58"
                                      << "/s/show.TZ58";
        QTest::newRow("already there") << "/s/show.TZ58"
                                       << "TZ58"
                                       << "/s/show.TZ58";
        // ".tz58" differs from ".TZ58" only in case, and that is enough for the extension to be
        // added again.
        QTest::newRow("lower case is another ending") << "/s/show.tz58"
                                                      << "TZ58"
                                                      << "/s/show.tz58.TZ58";
        QTest::newRow("program file") << "/s/p"
                                      << "TZ58_CX"
                                      << "/s/p.TZ58_CX";
        QTest::newRow("program file already") << "/s/p.TZ58_CX"
                                              << "TZ58_CX"
                                              << "/s/p.TZ58_CX";
        // "p.TZ58" does not end in ".TZ58_CX", so the program extension is added behind the show
        // ending.
        QTest::newRow("show ending is not a program ending") << "/s/p.TZ58"
                                                             << "TZ58_CX"
                                                             << "/s/p.TZ58.TZ58_CX";
        QTest::newRow("program ending is not a show ending") << "/s/p.TZ58_CX"
                                                             << "TZ58"
                                                             << "/s/p.TZ58_CX.TZ58";
        // Only the ending together with its dot counts: "showTZ58" ends in the letters TZ58 and
        // still gets ".TZ58".
        QTest::newRow("extension without its dot") << "/s/showTZ58"
                                                   << "TZ58"
                                                   << "/s/showTZ58.TZ58";
        // An empty name is what a cancelled dialog gives; it stays empty rather than turning into
        // a bare ".TZ58".
        QTest::newRow("cancelled") << ""
                                   << "TZ58"
                                   << "";
    }
    void saveNameGetsTheExtension()
    {
        QFETCH(QString, typed);
        QFETCH(QString, extension);
        QFETCH(QString, saved);
        QCOMPARE(withExtension(typed, extension), saved);
    }

    // cleanDialogResult drops NUL characters and blanks from the end of a chosen path and leaves
    // everything before them as it was.
    void dialogResultLosesTrailingBlanksAndNul_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("result");
        QTest::newRow("plain") << "/s/a.TZ58"
                               << "/s/a.TZ58";
        QTest::newRow("blanks") << "/s/a.TZ58   "
                                << "/s/a.TZ58";
        QTest::newRow("nul") << QStringLiteral("/s/a.TZ58") + QChar(u'\0') << "/s/a.TZ58";
        // A NUL followed by blanks is removed as a whole, so the mix at the end does not have to
        // come in one order.
        QTest::newRow("nul then blanks")
            << QStringLiteral("/s/a") + QChar(u'\0') + QStringLiteral("  ") << "/s/a";
        // Blanks inside a name are part of it; only the trailing ones go.
        QTest::newRow("inner blank kept") << "/s/my show"
                                          << "/s/my show";
        QTest::newRow("empty") << ""
                               << "";
    }
    void dialogResultLosesTrailingBlanksAndNul()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, result);
        QCOMPARE(cleanDialogResult(chosen), result);
    }
};

QTEST_GUILESS_MAIN(TestFileDialogs)
#include "tst_file_dialogs.moc"

// Tests of the guide's text: which section F1 opens for each window, that every section, link
// and picture of the guide is there, and that the pictures are compiled into the program.
#include "app/help_sections.h"
#include "app/help_texts.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace tz58;

Q_DECLARE_METATYPE(tz58::HelpSection)

namespace
{

QString guide()
{
    return helpText(QStringLiteral("/tmp/set.ini"), QStringLiteral("/tmp/自动保存.TZ58"));
}

// Every value of the first capture of `pattern` in `text`, in order.
QStringList captures(const QString &text, const QString &pattern)
{
    QStringList found;
    for (const QRegularExpressionMatch &match : QRegularExpression(pattern).globalMatch(text))
        found.append(match.captured(1));
    return found;
}

} // namespace

class TestHelpGuideTexts : public QObject
{
    Q_OBJECT
private slots:
    void sectionOfTheWindowInFront_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<HelpSection>("section");
        QTest::newRow("program editor") << QStringLiteral("Form程序调试") << HelpSection::Patch;
        QTest::newRow("run window") << QStringLiteral("Form演示DMX512") << HelpSection::Run;
        QTest::newRow("scenes") << QStringLiteral("Form场景选择") << HelpSection::Scenes;
        QTest::newRow("serial connect") << QStringLiteral("Form串口") << HelpSection::Connect;
        QTest::newRow("wifi connect") << QStringLiteral("FormSocket") << HelpSection::Connect;
        QTest::newRow("download") << QStringLiteral("Form下载上传") << HelpSection::Download;
        QTest::newRow("global settings") << QStringLiteral("Form全局设置") << HelpSection::GlobalSettings;
        QTest::newRow("venue") << QStringLiteral("Form场馆") << HelpSection::Venue;
        QTest::newRow("patch overview") << QStringLiteral("Form配接总览") << HelpSection::PatchOverview;
        QTest::newRow("dmx monitor") << QStringLiteral("FormDMX监视") << HelpSection::DmxMonitor;
        // The blank cover while closing, and no window at all: the overview.
        QTest::newRow("closing cover") << QStringLiteral("Form关闭时显示") << HelpSection::FirstShow;
        QTest::newRow("none") << QString() << HelpSection::FirstShow;
    }
    void sectionOfTheWindowInFront()
    {
        QFETCH(QString, window);
        QFETCH(HelpSection, section);
        QCOMPARE(helpSectionForWindow(window), section);
    }

    // Each section starts at its own anchor once, in the guide's order, under its heading, and
    // every link inside the guide leads to one of them.
    void everySectionHasItsAnchorAndEveryLinkAnEnd()
    {
        const QString html = guide();
        const QStringList anchors = captures(html, QStringLiteral("<a name=\"([^\"]+)\">"));
        QStringList expected;
        for (HelpSection section : helpSections()) {
            expected.append(helpAnchor(section));
            const QString start = QStringLiteral("<h3><a name=\"%1\">%2</a></h3>")
                                      .arg(helpAnchor(section), helpHeading(section));
            QVERIFY2(html.contains(start), qPrintable(helpHeading(section)));
        }
        QCOMPARE(anchors, expected);
        QCOMPARE(QSet<QString>(anchors.begin(), anchors.end()).size(), anchors.size());
        const QStringList links = captures(html, QStringLiteral("<a href=\"#([^\"]+)\">"));
        QVERIFY(!links.isEmpty());
        for (const QString &target : links)
            QVERIFY2(anchors.contains(target), qPrintable(target));
    }

    // The first show's tasks are all there, in the order a user does them, and the places of the
    // other tools are named.
    void firstShowTasksInOrder()
    {
        const QString html = guide();
        qsizetype at = 0;
        for (HelpSection section : {HelpSection::Start, HelpSection::Patch, HelpSection::Steps,
                                    HelpSection::Levels, HelpSection::Scenes, HelpSection::Save,
                                    HelpSection::Connect, HelpSection::Download, HelpSection::Tools}) {
            const qsizetype next = html.indexOf(QStringLiteral("<a name=\"%1\">").arg(helpAnchor(section)));
            QVERIFY2(next > at, qPrintable(helpHeading(section)));
            at = next;
        }
        for (const char *words :
             {"起始地址", "通道数", "设置", "通道模板", "加一步", "0～255", "双击", "右键", "保存到电脑",
              "Wifi连接", "下载到设备", "程序操作", "场馆", "配接总览", "DMX监视", "编辑 → 撤销"})
            QVERIFY2(html.contains(QString::fromUtf8(words)), words);
    }

    // Every picture of the guide is a resource of the program (so an installed program shows it),
    // narrow enough for the window, and a file of docs/ that the README shows as well.
    void picturesAreCompiledIn()
    {
        registerHelpPictures();
        const QStringList sources = captures(guide(), QStringLiteral("<img src=\"([^\"]+)\""));
        QVERIFY(sources.size() >= 5);
        QFile readme(QStringLiteral(TZ58_SOURCE_DIR "/README.md"));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QString readmeText = QString::fromUtf8(readme.readAll());
        for (const QString &source : sources) {
            QVERIFY2(source.startsWith(QStringLiteral("qrc") + helpPicturePrefix() + QLatin1Char('/')),
                     qPrintable(source));
            const QImage image(source.mid(3));
            QVERIFY2(!image.isNull(), qPrintable(source));
            QVERIFY2(image.width() <= 640, qPrintable(source));
            const QString file = source.section(QLatin1Char('/'), -1);
            QVERIFY2(readmeText.contains(QStringLiteral("(docs/%1)").arg(file)), qPrintable(file));
        }
    }
};

QTEST_GUILESS_MAIN(TestHelpGuideTexts)
#include "tst_help_guide_texts.moc"

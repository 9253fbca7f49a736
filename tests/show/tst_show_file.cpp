// Tests of saving and loading show files: exact bytes on disk, byte-identical load and save,
// failed saves that keep the old file, and refused files that leave the show in memory alone.
#include "image_test_support.h"
#include "show/show_file.h"

#include "../support/file_test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tz58;
using namespace tz58::test;

namespace
{

// Returns an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when the whole array was written, after truncating whatever the file held.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Marks in a show that every refused load must leave in place.
void markShow(ShowData &s)
{
    // Values spread over patch, step, level, remark and scene tables, so a load that wrote to any
    // of them before refusing is caught.
    s.FixtureStartAddress[1] = 10;
    s.FixtureChannelCount[1] = 4;
    s.ProgramStepCount[1] = 2;
    s.StepDuration[1][2] = 33;
    s.ChannelValue(1, 1, 2, 4) = 77;
    s.FixtureRemark[1] = QStringLiteral("保留");
    s.SceneMicShakeProgram[3] = 2;
}

// Compares each value markShow set, typed as its own table's type.
void verifyMarks(const ShowData &s)
{
    QCOMPARE(s.FixtureStartAddress[1], Integer(10));
    QCOMPARE(s.FixtureChannelCount[1], Integer(4));
    QCOMPARE(s.ProgramStepCount[1], Integer(2));
    QCOMPARE(s.StepDuration[1][2], Integer(33));
    QCOMPARE(s.ChannelValue(1, 1, 2, 4), std::int16_t(77));
    QCOMPARE(s.FixtureRemark[1], QStringLiteral("保留"));
    QCOMPARE(s.SceneMicShakeProgram[3], Long(2));
}

} // namespace

class TestShowFile : public QObject
{
    Q_OBJECT
private slots:
    void saveEmptyShow()
    {
        QTemporaryDir dir;
        // The non-ASCII name also checks that saving works with such a path.
        const QString path = dir.filePath(QStringLiteral("空.TZ58"));
        auto show = newShow();
        QCOMPARE(Fun_SaveShowFile(path, *show, DeviceImage()).kind, ShowProblem::None);
        const QByteArray bytes = readAll(path);
        // Even an empty show saves to a fixed 3401 bytes, whose first eight bytes are compared
        // with a fixed value.
        QCOMPARE(bytes.size(), 3401);
        QCOMPARE(bytes.left(8), hex("2016052400000D49"));
    }

    void saveOverLongerFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("show.TZ58"));
        // The old 10000-byte file is longer than the image, so the save must truncate: the result
        // is exactly the built image, with no old tail.
        QVERIFY(writeAll(path, QByteArray(10000, '\xAB')));
        auto show = newShow();
        fillSmallShow(*show);
        QCOMPARE(Fun_SaveShowFile(path, *show, DeviceImage()).kind, ShowProblem::None);
        // buildOrFail gives the bytes this show builds into, the reference for what must land on
        // disk.
        QCOMPARE(readAll(path), buildOrFail(DeviceImage(), *show));
    }

    // In a folder the user may not write to, no temporary file can be made beside the show file:
    // a file that may be written is then replaced in place, and a failure there is reported.
    void saveInReadOnlyFolder_data()
    {
        QTest::addColumn<bool>("fileWritable");
        QTest::newRow("writable file") << true;
        QTest::newRow("read-only file") << false;
    }
    void saveInReadOnlyFolder()
    {
        QFETCH(bool, fileWritable);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("show.TZ58"));
        const QByteArray old(10000, '\xAB');
        QVERIFY(writeAll(path, old));
        // Only the owner may read and nobody may write, so the in-place replace must fail.
        if (!fileWritable)
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser));
        // If permissions would not stop this run, the test is skipped rather than passing on
        // checks that prove nothing.
        testing::PermissionsBind bind(dir.path());
        if (!bind.ok())
            QSKIP("cannot run as a user whom permissions stop");
        testing::ReadOnlyFolder locked(dir.path());
        QVERIFY(locked.ok());
        // The folder refuses new entries, so no temporary file can be made beside the target.
        QVERIFY(!locked.takesNewFiles());

        auto show = newShow();
        fillSmallShow(*show);
        const ShowProblem error = Fun_SaveShowFile(path, *show, DeviceImage());
        const QStringList onlyTheFile{QStringLiteral("show.TZ58")};
        // The listing proves no temporary file was left in the folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), onlyTheFile);
        if (!fileWritable) {
            QCOMPARE(error.kind, ShowProblem::CannotCreate);
            QCOMPARE(error.path, path);
            // The old bytes are left whole after the refused save.
            QCOMPARE(readAll(path), old);
            return;
        }
        QCOMPARE(error.kind, ShowProblem::None);
        QCOMPARE(readAll(path), buildOrFail(DeviceImage(), *show));

        // A write in place that is cut short is a failure, not a success.
        testing::FileSizeLimit limit(1000);
        QVERIFY(limit.ok());
        const ShowProblem cut = Fun_SaveShowFile(path, *show, DeviceImage());
        QCOMPARE(cut.kind, ShowProblem::WriteFailed);
        QCOMPARE(cut.path, path);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), onlyTheFile);
    }

    void loadThenSaveIsByteIdentical_data()
    {
        QTest::addColumn<quint32>("seed");
        // Seed 0 picks the fixed small show; any other seed fills a random show and random
        // reserved settings from that seed.
        QTest::newRow("small show") << 0u;
        QTest::newRow("random show 7") << 7u;
        QTest::newRow("random show 8") << 8u;
    }
    void loadThenSaveIsByteIdentical()
    {
        QFETCH(quint32, seed);
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("a.TZ58"));
        const QString second = dir.filePath(QStringLiteral("b.TZ58"));
        {
            auto src = newShow();
            DeviceImage writer;
            if (seed == 0) {
                fillSmallShow(*src);
            } else {
                RandomShow random(seed);
                random.fill(*src);
                // The reserved settings go in too, so bytes the show does not otherwise use must
                // also survive the round trip.
                src->reservedSettings = random.reserved();
            }
            QCOMPARE(Fun_SaveShowFile(first, *src, writer).kind, ShowProblem::None);
        }
        // As in a freshly started program: a new show and a new image object.
        auto show = newShow();
        DeviceImage image;
        QCOMPARE(Fun_LoadShowFile(first, *show, image).kind, ShowProblem::None);
        // Saved with the image object the load filled.
        QCOMPARE(Fun_SaveShowFile(second, *show, image).kind, ShowProblem::None);
        QCOMPARE(readAll(second), readAll(first));
    }

    // A load replaces every channel label: those the file leaves empty, and those of fixtures it
    // does not patch, are empty afterwards, not the last show's.
    void loadLeavesNoChannelLabelOfTheOldShow()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("labels.TZ58"));
        auto src = newShow();
        // Fixture 1 is patched with two channels and only label 2 is set, so label 1 is stored
        // empty.
        src->FixtureStartAddress[1] = 1;
        src->FixtureChannelCount[1] = 2;
        src->ChannelRemark[1][2] = QStringLiteral("新");
        QCOMPARE(Fun_SaveShowFile(path, *src, DeviceImage()).kind, ShowProblem::None);

        auto show = newShow();
        show->ChannelRemark[1][1] = QStringLiteral("旧一");
        show->ChannelRemark[1][2] = QStringLiteral("旧二");
        show->ChannelRemark[9][5] = QStringLiteral("旧九");
        show->FixtureRemark[9] = QStringLiteral("灯九");
        DeviceImage image;
        QCOMPARE(Fun_LoadShowFile(path, *show, image).kind, ShowProblem::None);
        QCOMPARE(show->ChannelRemark[1][1], QString()); // stored empty
        QCOMPARE(show->ChannelRemark[1][2], QStringLiteral("新"));
        QCOMPARE(show->ChannelRemark[9][5], QString()); // fixture not patched
        QCOMPARE(show->FixtureRemark[9], QString());
        // Saved again, the file is the one loaded.
        const QString again = dir.filePath(QStringLiteral("again.TZ58"));
        QCOMPARE(Fun_SaveShowFile(again, *show, image).kind, ShowProblem::None);
        // Labels left over from the old show would change these saved bytes.
        QCOMPARE(readAll(again), readAll(path));
    }

    void saveFailureKeepsOldFile_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("problem");
        // The first three rows make the file impossible to create; the last fails on the show's
        // own size, over an existing file.
        QTest::newRow("missing folder") << 0 << int(ShowProblem::CannotCreate);
        QTest::newRow("target is a folder") << 1 << int(ShowProblem::CannotCreate);
        QTest::newRow("read-only file") << 2 << int(ShowProblem::CannotCreate);
        QTest::newRow("show too big") << 3 << int(ShowProblem::StepOffsetTooLarge);
    }
    void saveFailureKeepsOldFile()
    {
        QFETCH(int, kind);
        QFETCH(int, problem);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("old.TZ58"));
        const QByteArray old(5000, '\x5A');
        auto show = newShow();
        switch (kind) {
        case 0:
            // The folder does not exist, so neither an old file nor the target can be there.
            path = dir.filePath(QStringLiteral("无此目录/show.TZ58"));
            break;
        case 1:
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("old.TZ58")));
            break;
        case 2:
            QVERIFY(writeAll(path, old));
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser));
            // Some users can write read-only files; then there is nothing to test.
            if (QFileInfo(path).isWritable())
                QSKIP("running with rights that write read-only files");
            break;
        case 3:
            QVERIFY(writeAll(path, old));
            // 40 programs of 200 steps each push step offsets past what the file can hold.
            for (int p = 1; p <= 40; ++p)
                show->ProgramStepCount[p] = 200;
            break;
        }
        QCOMPARE(int(Fun_SaveShowFile(path, *show, DeviceImage()).kind), problem);
        if (kind == 0)
            QVERIFY(!QFileInfo::exists(path));
        // Kinds 2 and 3 wrote an old file first, which must survive byte for byte; kind 1's target
        // is a folder and kind 0's has no folder.
        if (kind >= 2)
            QCOMPARE(readAll(path), old);
        // No temporary file is left behind.
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        // The missing-folder case leaves the temporary directory empty; every other case leaves
        // only the old entry, file or folder.
        QCOMPARE(left, kind == 0 ? QStringList() : QStringList{QStringLiteral("old.TZ58")});
    }

    void refusedLoadLeavesShow_data()
    {
        QTest::addColumn<QByteArray>("content"); // written to the file unless "missing"
        QTest::addColumn<int>("problem");
        auto show = newShow();
        fillSmallShow(*show);
        // Each damaged row starts from a valid image of the small show and changes one place in
        // it.
        const QByteArray image = buildOrFail(DeviceImage(), *show);
        QByteArray magic = image;
        magic[3] = 0x25;
        QByteArray channels = image;
        // The fixture section's second byte is set to 21, the channel count the row name gives.
        channels[sectionOffset(image, FixtureSlot) + 1] = 21;
        QByteArray steps = image;
        // The program section's third byte is set to 201, one more than the 200 steps used
        // elsewhere.
        steps[sectionOffset(image, ProgramSlot) + 2] = char(201);
        QByteArray settings = image;
        // The 32-bit value at offset 8 is made to point 50 bytes before the end, so the settings
        // cannot fit in the file.
        putLong(settings, 8, quint32(image.size() - 50));

        QTest::newRow("missing file") << QByteArray("missing") << int(ShowProblem::CannotOpen);
        QTest::newRow("folder") << QByteArray("folder") << int(ShowProblem::CannotOpen);
        QTest::newRow("empty file") << QByteArray() << int(ShowProblem::ImageTooShort);
        QTest::newRow("text file") << QByteArray("hello, this is not a show\n").repeated(10)
                                   << int(ShowProblem::NotAShow);
        QTest::newRow("cut short") << image.left(image.size() - 1) << int(ShowProblem::ImageCutShort);
        QTest::newRow("wrong magic") << magic << int(ShowProblem::NotAShow);
        QTest::newRow("21 channels") << channels << int(ShowProblem::FixtureChannelsDamaged);
        QTest::newRow("201 steps") << steps << int(ShowProblem::ProgramStepsDamaged);
        QTest::newRow("settings outside") << settings << int(ShowProblem::SettingsDamaged);
        // Appending MaxImageLength zero bytes makes the file longer than any image, whatever the
        // show's size.
        QTest::newRow("larger than an image")
            << image + QByteArray(DeviceImage::MaxImageLength, '\0') << int(ShowProblem::FileTooLarge);
    }
    void refusedLoadLeavesShow()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, problem);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bad.TZ58"));
        // "folder" and "missing" are sentinels, not file contents.
        if (content == "folder")
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("bad.TZ58")));
        else if (content != "missing")
            QVERIFY(writeAll(path, content));

        auto show = newShow();
        markShow(*show);
        DeviceImage image;
        // A reserved byte set by hand is also part of what a refused load must keep.
        show->reservedSettings[5] = 0x55;
        const ShowData::ReservedSettings reserved = show->reservedSettings;
        const ShowProblem error = Fun_LoadShowFile(path, *show, image);
        QCOMPARE(int(error.kind), problem);
        // Only failures to open are checked to name the path.
        if (error.kind == ShowProblem::CannotOpen)
            QCOMPARE(error.path, path);
        verifyMarks(*show);
        QVERIFY(show->reservedSettings == reserved);
    }
};

// No application object is made; the tests need only files and the show in memory.
QTEST_APPLESS_MAIN(TestShowFile)
#include "tst_show_file.moc"

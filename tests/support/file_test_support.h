// File helpers shared by the tests of the savers: whole-file reads and writes, a lowered
// file-size limit that makes writes fail even for root, and read-only folders that bind root too.
// Windows has neither a per-process file size limit nor a user to switch to: there the limit and
// the binding report that they do not work, and the tests that need them skip those parts.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QtGlobal>
#include <csignal>
#ifndef Q_OS_WIN
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace tz58::testing
{

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

#ifdef Q_OS_WIN
inline constexpr bool HasFileSizeLimit = false;

class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64) {}
    bool ok() const { return false; }
};

class PermissionsBind
{
public:
    explicit PermissionsBind(const QString &) {}
    bool ok() const { return false; }
};
#else
inline constexpr bool HasFileSizeLimit = true;

// Lowers the file-size limit while it lives, so that longer writes fail even for root, who is not
// stopped by permissions.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit lowered = old_;
        lowered.rlim_cur = bytes;
        ok_ = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool ok() const { return ok_; }

private:
    rlimit old_{};
    bool ok_ = false;
};

// Makes permission bits bind the test while it lives. They do not stop root, so a test running
// as root takes the identity of the user nobody for that time (real and effective ids; the saved
// id stays root, which lets the destructor switch back), after handing `tree` to that user so
// that it works there as the owner. Any other user stays who it is.
class PermissionsBind
{
public:
    explicit PermissionsBind(const QString &tree)
    {
        if (::geteuid() != 0) {
            ok_ = true;
            return;
        }
        if (!handOver(tree))
            return;
        QDirIterator it(tree, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            if (!handOver(it.next()))
                return;
        if (::setresgid(Nobody, Nobody, 0) != 0)
            return;
        if (::setresuid(Nobody, Nobody, 0) != 0) {
            (void)::setresgid(0, 0, 0);
            return;
        }
        switched_ = true;
        ok_ = true;
    }
    ~PermissionsBind()
    {
        if (switched_ && ::setresuid(0, 0, 0) == 0)
            (void)::setresgid(0, 0, 0);
    }
    PermissionsBind(const PermissionsBind &) = delete;
    PermissionsBind &operator=(const PermissionsBind &) = delete;
    bool ok() const { return ok_; }

private:
    static constexpr uid_t Nobody = 65534;
    static bool handOver(const QString &path)
    {
        return ::lchown(QFile::encodeName(path).constData(), Nobody, Nobody) == 0;
    }

    bool ok_ = false;
    bool switched_ = false;
};

#endif

// Takes the write permission of a folder away while it lives (so that a QTemporaryDir can still
// remove it afterwards). Together with PermissionsBind the folder then refuses new files.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(QString path) : path_(std::move(path))
    {
        ok_ = QFile::setPermissions(path_, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser |
                                               QFile::ExeUser | QFile::ReadGroup | QFile::ExeGroup);
    }
    ~ReadOnlyFolder()
    {
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                         QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;
    bool ok() const { return ok_; }
    // Tries it: true when a new file can still be made in the folder.
    bool takesNewFiles() const
    {
        QFile probe(QDir(path_).filePath(QStringLiteral(".write-probe")));
        if (!probe.open(QIODevice::WriteOnly))
            return false;
        probe.close();
        probe.remove();
        return true;
    }

private:
    QString path_;
    bool ok_ = false;
};

} // namespace tz58::testing

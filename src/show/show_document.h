// ShowDocument: the show as a document — the file it was last loaded from or saved to, and
// whether it differs from that file. The edit history sets the modified flag (an edit sets it,
// undoing back to the stored state clears it); the file actions report loads and saves that
// worked. A download changes nothing here: the controller is no file the user can open again.
// The main window's caption, the questions before a loss and the autosave read it.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace tz58
{

class ShowDocument final : public QObject
{
    Q_OBJECT
public:
    ShowDocument() = default;

    // True when the show differs from what was last loaded or saved. An edit still
    // under way (the flush set below) is counted first.
    bool isModified();
    // The flag as it stands, without ending an edit under way: for what looks at it often (the
    // autosave) and must not cut a user's action in two.
    bool modifiedFlag() const { return modified_; }
    // The file last loaded or saved; empty while the show has none.
    const QString &filePath() const { return filePath_; }
    // Its name without the folder, for the caption; empty without a file.
    QString fileName() const;
    // What the main window's caption shows behind the link status: " — name" with a file, then
    // " *" when modified; empty for an unmodified show without a file.
    QString captionSuffix() const;

    // Set by the edit history: an edit made the show differ from the stored state (or an undo
    // brought it back).
    void setModified(bool modified);
    // A show file at `path` replaced the show: a new history begins, and nothing is modified.
    void markLoaded(const QString &path);
    // The show was saved to `path`: it becomes the current file, nothing is modified, and the
    // history remembers this state as the stored one.
    void markSaved(const QString &path);
    // The show was emptied or replaced by one that belongs to no file (a recovered show, say):
    // a new history begins, the file is forgotten, and `modified` says whether it counts as
    // changed.
    void markReplaced(bool modified);

    // Closes the edit under way before isModified() answers; the edit history sets it.
    void setEditFlush(std::function<void()> flush) { flush_ = std::move(flush); }

signals:
    // The modified flag or the file changed.
    void changed();
    // The show now equals what was saved: the history marks this state.
    void stored();
    // A different show took the place of the old one: the history starts again, from a show
    // that counts as modified or not.
    void replaced(bool modified);

private:
    void update(bool modified, const QString &path);

    bool modified_ = false;
    QString filePath_;
    std::function<void()> flush_;
};

} // namespace tz58

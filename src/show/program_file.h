// The program file (extension TZ58_CX): one program with its run mode, trigger, step count and
// all 200 step records, exactly 858,611 bytes. Saving and reading work on the path the file
// dialogs return; the byte form is built and read by separate functions, so that it can be
// checked without files.
#pragma once

#include "show/editing_context.h"
#include "show/show_data.h"

#include <QByteArray>
#include <QString>

namespace tz58
{

struct ProgramFile {
    static constexpr qsizetype Size = 858611;
    static constexpr char Magic = 0x50; // "P"
    static constexpr qsizetype StepCountPos = 1;
    static constexpr qsizetype RunModePos = 2;
    static constexpr qsizetype TriggerPos = 3;
    static constexpr qsizetype FirstRecordPos = 10;
    static constexpr int RecordCount = MaxStepsPerProgram;
    static constexpr auto Extension = "TZ58_CX";
};

// Why an operation on a program file did not work; the editor puts it into words.
enum class ProgramFileProblem {
    None,
    WrongVersion, // the first byte is not "P"
    TooManySteps, // the step count is above 200
    CannotOpen,
    SaveFailed,
    NoProgram, // no program is open
};

// The 858,611 bytes of the file of `program` (1..130); empty for another program number.
QByteArray buildProgramBytes(const ShowData &show, int program);

// Reads file bytes into `CurrentProgram` of `context`: bytes beyond 858,611 are ignored and a
// shorter file reads as zeros behind its end. Sets step count, run mode, trigger and steps
// 1..200, then `CurrentStep` to 1 (0 when the program has no step). Returns None on success,
// otherwise the reason, and then nothing has changed: the first byte is not "P", the step count
// is above 200 (it would lead every later reader beyond the step storage), or no program is open.
ProgramFileProblem parseProgramBytes(const QByteArray &bytes, ShowData &show, EditingContext &context);

// Saves `program` to `path` through a QSaveFile. None on success, otherwise the reason; a failed
// save leaves an existing file as it was.
ProgramFileProblem saveProgramFile(const QString &path, const ShowData &show, int program);

// Reads the first 858,611 bytes of the file at `path` with parseProgramBytes.
ProgramFileProblem loadProgramFile(const QString &path, ShowData &show, EditingContext &context);

// True when the name at the end of `path` ends in ".TZ58_CX", in any case (Windows keeps the
// case a file was given, and a user may type either).
bool isProgramFilePath(const QString &path);

} // namespace tz58

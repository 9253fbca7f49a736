// Save and read of the program file.
#include "show/program_file.h"

#include "common/file_io.h"

#include "show/step_record.h"

#include <algorithm>
#include <cstdint>

namespace tz58
{

namespace
{
bool isProgramNumber(int program)
{
    return program >= 1 && program <= ProgramCount;
}

// Sets steps `first`..`last` of `program` as reading all-zero records would (the level tables'
// index-0 cells of those steps, which hold nothing, are zeroed too).
void clearSteps(ShowData &show, int program, int first, int last)
{
    for (auto *field : {&show.StepDuration, &show.StepRepeatToStep, &show.StepRepeatCount, &show.StepBassMode,
                        &show.StepBassOverlayIndex})
        std::fill((*field)[program].begin() + first, (*field)[program].begin() + last + 1, Integer(0));
    for (int f = 0; f <= FixtureCount; ++f) {
        show.ChannelValue.clearSteps(program, f, first, last);
        show.ChannelFade.clearSteps(program, f, first, last);
    }
}
} // namespace

QByteArray buildProgramBytes(const ShowData &show, int program)
{
    if (!isProgramNumber(program))
        return {};
    QByteArray bytes(ProgramFile::Size, '\0');
    bytes[0] = ProgramFile::Magic;
    bytes[ProgramFile::StepCountPos] = char(std::uint8_t(show.ProgramStepCount[program]));
    bytes[ProgramFile::RunModePos] = char(std::uint8_t(show.ProgramRunMode[program]));
    bytes[ProgramFile::TriggerPos] = char(std::uint8_t(show.ProgramTrigger[program]));
    Long position = ProgramFile::FirstRecordPos;
    for (int s = 1; s <= ProgramFile::RecordCount; ++s)
        Fun_一步信息(bytes, position, show, program, s);
    return bytes;
}

ProgramFileProblem parseProgramBytes(const QByteArray &bytes, ShowData &show, EditingContext &context)
{
    const int program = context.CurrentProgram;
    if (!isProgramNumber(program))
        return ProgramFileProblem::NoProgram;

    // The file stands for a buffer of ProgramFile::Size bytes that holds zeros behind its end.
    const auto byteAt = [&bytes](qsizetype i) {
        return i < bytes.size() ? std::uint8_t(bytes[i]) : std::uint8_t(0);
    };
    if (byteAt(0) != std::uint8_t(ProgramFile::Magic))
        return ProgramFileProblem::WrongVersion;
    const Integer stepCount = byteAt(ProgramFile::StepCountPos);
    if (stepCount > MaxStepsPerProgram)
        return ProgramFileProblem::TooManySteps;

    show.ProgramStepCount[program] = stepCount;
    show.ProgramRunMode[program] = byteAt(ProgramFile::RunModePos);
    show.ProgramTrigger[program] = byteAt(ProgramFile::TriggerPos);
    // Records inside the file are read in place, and a record that the file's end cuts off from a
    // zero-padded copy, so the whole file never needs copying. The records the file misses
    // altogether read as all zeros, which clearing their steps gives at once.
    for (int s = 1; s <= ProgramFile::RecordCount; ++s) {
        const qsizetype start = ProgramFile::FirstRecordPos + qsizetype(s - 1) * StepRecord::Size;
        Long position = Long(start);
        if (StepRecord::fits(bytes.size(), position)) {
            Fun_还原一步信息(bytes, position, show, program, s);
            continue;
        }
        if (start < bytes.size()) {
            QByteArray padded(StepRecord::Size, '\0');
            std::copy(bytes.constData() + start, bytes.constData() + bytes.size(), padded.data());
            position = 0;
            Fun_还原一步信息(padded, position, show, program, s);
            continue;
        }
        clearSteps(show, program, s, ProgramFile::RecordCount);
        break;
    }
    context.CurrentStep = stepCount > 0 ? 1 : 0;
    return ProgramFileProblem::None;
}

ProgramFileProblem saveProgramFile(const QString &path, const ShowData &show, int program)
{
    if (!isProgramNumber(program))
        return ProgramFileProblem::NoProgram;
    const QByteArray bytes = buildProgramBytes(show, program);
    if (writeFileAtomically(path, bytes) != FileWriteStatus::Written)
        return ProgramFileProblem::SaveFailed;
    return ProgramFileProblem::None;
}

ProgramFileProblem loadProgramFile(const QString &path, ShowData &show, EditingContext &context)
{
    // Bytes beyond the file's fixed size are not read.
    const FileReadResult file = readRegularFile(path, ProgramFile::Size, Oversize::ReadPrefix);
    if (!file.ok())
        return ProgramFileProblem::CannotOpen;
    return parseProgramBytes(file.bytes, show, context);
}

bool isProgramFilePath(const QString &path)
{
    return path.endsWith(QLatin1Char('.') + QLatin1String(ProgramFile::Extension), Qt::CaseInsensitive);
}

} // namespace tz58

// Fuzz target: arbitrary bytes read as a program file into one program of a show. When a read
// succeeds, saving that program again must give back every meaningful byte of the input: the
// header, each record the input holds (zeros behind its end), and all-zero records after them.
#include "show/program_file.h"
#include "show/step_record.h"

#include <QByteArray>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace tz58;

namespace
{

// Every path of the reader is reached by a file of two whole records and a cut one; longer files
// only repeat the whole records.
constexpr std::size_t MaxInputSize = ProgramFile::FirstRecordPos + 3 * StepRecord::Size;

// The record of `step` as the file `bytes` stands for it, with the reserved values, which are
// always written as 0.
QByteArray expectedRecord(const QByteArray &bytes, int step)
{
    QByteArray record(StepRecord::Size, '\0');
    const qsizetype start = ProgramFile::FirstRecordPos + qsizetype(step - 1) * StepRecord::Size;
    if (start < bytes.size())
        std::copy_n(bytes.constData() + start, std::min<qsizetype>(StepRecord::Size, bytes.size() - start),
                    record.data());
    std::fill_n(record.data() + StepRecord::ReservedPos, StepRecord::ReservedCount, '\0');
    return record;
}

// The record of `step` as saving writes it.
QByteArray savedRecord(const ShowData &show, int program, int step)
{
    QByteArray record(StepRecord::Size, '\0');
    Long position = 0;
    if (!Fun_一步信息(record, position, show, program, step))
        std::abort();
    return record;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > MaxInputSize)
        return -1;
    // One show for the whole run: its level tables are large, and reading replaces every value of
    // steps 1..200 anyway.
    static const auto show = std::make_unique<ShowData>();

    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    EditingContext context;
    context.CurrentProgram = Integer(1 + (size % ProgramCount));
    context.CurrentStep = 77;
    if (parseProgramBytes(bytes, *show, context) != ProgramFileProblem::None) {
        if (context.CurrentStep != 77)
            std::abort();
        return 0;
    }
    const int program = context.CurrentProgram;
    const auto byteAt = [&bytes](qsizetype i) { return i < bytes.size() ? std::uint8_t(bytes[i]) : 0; };
    if (show->ProgramStepCount[program] != byteAt(ProgramFile::StepCountPos) ||
        show->ProgramRunMode[program] != byteAt(ProgramFile::RunModePos) ||
        show->ProgramTrigger[program] != byteAt(ProgramFile::TriggerPos))
        std::abort();
    if (context.CurrentStep != (show->ProgramStepCount[program] > 0 ? 1 : 0))
        std::abort();

    // Saving the whole file writes 858,611 bytes; the records the input holds, the first one
    // after them and the last one are checked as saving writes them.
    const int held = int((std::max<qsizetype>(bytes.size(), ProgramFile::FirstRecordPos) -
                          ProgramFile::FirstRecordPos + StepRecord::Size - 1) /
                         StepRecord::Size);
    for (int s = 1; s <= std::min(held + 1, ProgramFile::RecordCount); ++s)
        if (savedRecord(*show, program, s) != expectedRecord(bytes, s))
            std::abort();
    if (savedRecord(*show, program, ProgramFile::RecordCount) !=
        expectedRecord(bytes, ProgramFile::RecordCount))
        std::abort();
    return 0;
}

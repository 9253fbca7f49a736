// Fuzz target: arbitrary bytes read as a program file into one program of a show. When a read
// succeeds, saving that program again must give back every meaningful byte of the input.
#include "show/program_file.h"
#include "show/step_record.h"

#include <QByteArray>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace tz58;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // One show for the whole run: its level tables are large, and reading replaces every value of
    // steps 1..200 anyway.
    static const auto show = std::make_unique<ShowData>();

    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    EditingContext context;
    context.CurrentProgram = Integer(1 + (size % ProgramCount));
    context.CurrentStep = 77;
    if (!parseProgramBytes(bytes, *show, context).isEmpty()) {
        if (context.CurrentStep != 77)
            std::abort();
        return 0;
    }

    // Saving again must give the input as the file it stands for (zeros behind its end), except
    // for the reserved values of each record, which are always written as 0.
    QByteArray expected(ProgramFile::Size, '\0');
    std::copy_n(bytes.constData(), std::min(bytes.size(), ProgramFile::Size), expected.data());
    for (int s = 0; s < ProgramFile::RecordCount; ++s) {
        char *record = expected.data() + ProgramFile::FirstRecordPos + qsizetype(s) * StepRecord::Size;
        std::fill_n(record + StepRecord::ReservedPos, StepRecord::ReservedCount, '\0');
    }
    std::fill(expected.begin() + 4, expected.begin() + ProgramFile::FirstRecordPos, '\0');
    std::fill(expected.begin() + ProgramFile::FirstRecordPos + ProgramFile::RecordCount * StepRecord::Size,
              expected.end(), '\0');
    if (buildProgramBytes(*show, context.CurrentProgram) != expected)
        std::abort();
    if (context.CurrentStep != (show->ProgramStepCount[context.CurrentProgram] > 0 ? 1 : 0))
        std::abort();
    return 0;
}

// tz58-cli effect SHOW --program N --effect NAME [options] -o OUT: writes an effect (a chase, a
// rainbow, a moving-head circle, ...) as ordinary steps into one program of a show file, with
// the generator the desktop tool's 效果生成 window uses.
#include "cli_commands.h"

#include "effects/effect_writer.h"
#include "english_texts.h"
#include "show/device_image.h"
#include "show/show_file.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <array>
#include <memory>

namespace tz58::cli
{

namespace
{

// One accepted value of --effect: `name` is matched exactly and case-sensitively in runEffect,
// `kind` goes to the generator, and `help` is printed in the effect list of the help text.
struct EffectName {
    const char *name;
    EffectKind kind;
    const char *help;
};
// The order gives the order of the help listing. The lookup in runEffect runs over the whole array
// and keeps the last match, so a duplicated name would select the later entry.
constexpr std::array EffectNames{
    EffectName{"chase", EffectKind::Chase, "one colour (or a block of fixtures) runs along the fixtures"},
    EffectName{"rainbow", EffectKind::Rainbow, "the hue turns over the steps, each fixture shifted"},
    EffectName{"fade", EffectKind::ColourFade, "through 2..8 colours, with fades between the steps"},
    EffectName{"strobe", EffectKind::Strobe, "on and off, together or alternating"},
    EffectName{"breathe", EffectKind::Breathe, "the colour's intensity up and down"},
    EffectName{"twinkle", EffectKind::Twinkle, "random fixtures lit per step, from a seed"},
    EffectName{"wipe", EffectKind::Wipe, "fixtures filled one by one, then emptied"},
    EffectName{"circle", EffectKind::Circle, "moving heads: x/y along a circle"},
    EffectName{"eight", EffectKind::FigureEight, "moving heads: x/y along a figure eight"},
    EffectName{"line", EffectKind::Line, "moving heads: x/y to and fro along a line"},
};

const char *const Usage = "SHOW --program N --effect NAME [OPTIONS] -o OUT";

// Names are padded to nine columns so the effect descriptions line up; the option list is fixed
// text, because the parser's options are registered without descriptions.
QString helpText()
{
    QString text =
        QStringLiteral("Usage: tz58-cli effect %1\n\n"
                       "Writes an effect as ordinary steps (levels, fades, durations) into program N of\n"
                       "the show file SHOW and writes the result to OUT (which may be SHOW). Levels go to\n"
                       "the channels named by the channel remarks: r/g/b/w/a/d (or 红/绿/蓝/白/琥珀/调光)\n"
                       "for colours, x/y for pan and tilt. Channels the effect does not use keep the levels\n"
                       "of the step it starts from. A program cannot pass 200 steps.\n\n"
                       "Effects:\n")
            .arg(QLatin1StringView(Usage));
    for (const EffectName &e : EffectNames)
        text += QStringLiteral("  %1 %2\n")
                    .arg(QLatin1StringView(e.name).toString().leftJustified(9), QLatin1StringView(e.help));
    text += QStringLiteral(
        "\nOptions:\n"
        "  --program N          the program to write into, 1..130 (required)\n"
        "  --effect NAME        the effect (required)\n"
        "  --fixtures LIST      fixtures in room order, e.g. 1-4,8,6 (default: every patched\n"
        "                       fixture by number)\n"
        "  --steps N            steps per cycle, 1..200 (default: depends on the effect)\n"
        "  --cycles N           cycles, 1..200 (default 1)\n"
        "  --duration N         step duration in tenths of a second, 1..250 (default 5)\n"
        "  --direction DIR      forward, backward or bounce (default forward)\n"
        "  --fade, --no-fade    fade between the steps or not (default: depends on the effect)\n"
        "  --place WHERE        replace (the program's steps), append, or after:STEP\n"
        "                       (insert behind step STEP; after:0 puts them first); default replace\n"
        "  --colours LIST       colours as RRGGBB, comma-separated (fade takes 2..8)\n"
        "  --background RRGGBB  what unlit fixtures show (chase, strobe, twinkle, wipe)\n"
        "  --block N            chase: fixtures lit together (default 1)\n"
        "  --spread DEG         phase of the last fixture behind the first, 0..360\n"
        "  --alternate          strobe: neighbouring fixtures in turn\n"
        "  --seed N             twinkle: the seed (default 1); --density PCT lit share 1..100\n"
        "  --centre X,Y         shapes: centre in levels (default 128,128)\n"
        "  --size W,H           shapes: half width and height in levels (default 64,64)\n"
        "  -o, --output FILE    the show file to write (required)\n"
        "  -h, --help           show this help\n");
    return text;
}

// Unlike the top-level usage error, only the problem, the one-line usage and a pointer to --help
// go to standard error, not the whole help text; the exit code is always ExitUsage.
int usageError(CliIo &io, const QString &problem)
{
    writeText(io.err, QStringLiteral("tz58-cli effect: %1\nUsage: tz58-cli effect %2\n"
                                     "Run \"tz58-cli effect --help\" for more.\n")
                          .arg(problem, QLatin1StringView(Usage)));
    return ExitUsage;
}

// Surrounding blanks are trimmed, and toInt fails on empty or non-numeric text; the bounds are
// inclusive. With 1..130, " 7 " gives 7, while "0", "131" and "" give nothing. An option that was
// never given reads as "", so the same check also covers a missing --program.
std::optional<int> number(const QString &text, int low, int high)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n >= low && n <= high ? std::optional<int>(n) : std::nullopt;
}

// A leading '#' is optional, then exactly six hex digits are required. "#FF8000" gives v =
// 0xFF8000, so red 255, green 128 and blue 0. Because the pattern has already matched, the toUInt
// conversion cannot fail.
std::optional<RgbColour> colourOf(QString text)
{
    text = text.trimmed();
    if (text.startsWith(u'#'))
        text.remove(0, 1);
    // Static, so the pattern is built once and reused by every call.
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{6}$"));
    if (!hex.match(text).hasMatch())
        return std::nullopt;
    const uint v = text.toUInt(nullptr, 16);
    return RgbColour{int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF)};
}

// "1-4,8,6": fixture numbers in the order given; a range may run downwards.
std::optional<std::vector<int>> fixturesOf(const QString &text)
{
    // Numbers are not de-duplicated: "1-3,2" gives 1, 2, 3, 2.
    std::vector<int> out;
    for (const QString &part : text.split(u',')) {
        // A part without '-' splits into one element, so ends.first() and ends.last() are the same
        // number. "-3" and "1-" give an empty end and ",," gives an empty part; number rejects
        // each of these, and "1-2-3" is refused by the size check.
        const QStringList ends = part.split(u'-');
        if (ends.size() > 2)
            return std::nullopt;
        const auto first = number(ends.first(), 1, FixtureCount);
        const auto last = number(ends.last(), 1, FixtureCount);
        if (!first || !last)
            return std::nullopt;
        // The step points from first toward last, so the loop always reaches last and stops there.
        // "4-2" has step -1 and pushes 4, 3, 2; "5" and "5-5" push just 5.
        const int step = *last >= *first ? 1 : -1;
        for (int f = *first;; f += step) {
            out.push_back(f);
            if (f == *last)
                break;
        }
    }
    return out;
}

// Exactly two comma-separated levels, each 0..255: "128,64" gives {128, 64}, while "128" and
// "1,2,3" are refused.
std::optional<std::pair<int, int>> pairOf(const QString &text)
{
    const QStringList parts = text.split(u',');
    if (parts.size() != 2)
        return std::nullopt;
    const auto a = number(parts[0], 0, 255);
    const auto b = number(parts[1], 0, 255);
    if (!a || !b)
        return std::nullopt;
    return std::pair{*a, *b};
}

// Turns a failed outcome into one line for reportFailure. Settings falls out of the first switch
// into a second one that looks at settingsProblem, and any settings problem not named there gets
// the generic text. None returns an empty string; runEffect only calls this when the outcome is
// not ok.
QString problemText(const EffectOutcome &out, int program)
{
    switch (out.problem) {
    case EffectProblem::None:
        return {};
    case EffectProblem::TooManySteps:
        // Filled from out.needed, the program number and out.free. For example, needed 40 and free
        // 30 give "the effect needs 40 steps, but program 5 has room for 30 more".
        return QStringLiteral("the effect needs %1 steps, but program %2 has room for %3 more "
                              "(at most 200 steps); nothing written")
            .arg(out.needed)
            .arg(program)
            .arg(out.free);
    case EffectProblem::NoFixtures:
        return QStringLiteral("none of the fixtures given is patched");
    case EffectProblem::NoMovingHeads:
        return QStringLiteral("none of the fixtures given has both an x and a y channel");
    case EffectProblem::NoProgram:
        return QStringLiteral("no program %1").arg(program);
    case EffectProblem::Settings:
        break;
    }
    switch (out.settingsProblem) {
    case EffectSettingsProblem::Colours:
        return QStringLiteral("a colour fade takes 2..8 colours, the other effects 1..8");
    case EffectSettingsProblem::BlockSize:
        return QStringLiteral("the block must hold at least one fixture");
    default:
        return QStringLiteral("the effect's settings are out of range");
    }
}

} // namespace

// Checks run in a fixed order: parsing, --help, the SHOW argument, -o, --program, --effect and the
// fade flags are all tested before SHOW is loaded. Then come the fixtures, the effect's defaults
// and each override, the placement, the colours and the shapes. Every usage error returns before
// applyEffect and the save, so a rejected command writes no file.
int runEffect(const QStringList &args, CliIo &io)
{
    QCommandLineParser parser;
    // Registers an option that takes a value and has no description, and returns it for the isSet
    // and value calls later; the help text comes from helpText, not from the parser.
    const auto valueOption = [&parser](const char *name) {
        QCommandLineOption o(QString::fromLatin1(name), QString(), QStringLiteral("VALUE"));
        parser.addOption(o);
        return o;
    };
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")}, QString(),
                                    QStringLiteral("FILE"));
    const QCommandLineOption fadeOn(QStringLiteral("fade"));
    const QCommandLineOption fadeOff(QStringLiteral("no-fade"));
    const QCommandLineOption alternate(QStringLiteral("alternate"));
    parser.addOptions({help, output, fadeOn, fadeOff, alternate});
    const auto program = valueOption("program");
    const auto effect = valueOption("effect");
    const auto fixtures = valueOption("fixtures");
    const auto steps = valueOption("steps");
    const auto cycles = valueOption("cycles");
    const auto duration = valueOption("duration");
    const auto direction = valueOption("direction");
    const auto place = valueOption("place");
    const auto colours = valueOption("colours");
    const auto background = valueOption("background");
    const auto block = valueOption("block");
    const auto spread = valueOption("spread");
    const auto seed = valueOption("seed");
    const auto density = valueOption("density");
    const auto centre = valueOption("centre");
    const auto size = valueOption("size");

    // QCommandLineParser treats the first element as the program name, so one is put in front of
    // the subcommand's arguments. An unknown option or a value option without its value makes
    // parse fail, and the parser's errorText becomes the usage problem.
    if (!parser.parse(QStringList(QStringLiteral("tz58-cli")) + args))
        return usageError(io, parser.errorText());
    // Once parsing succeeds, --help wins over every other check, so "effect --help" works without
    // SHOW or -o.
    if (parser.isSet(help))
        return writeText(io.out, helpText()) ? ExitOk : ExitFailed;
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1)
        return usageError(io, files.isEmpty() ? QStringLiteral("missing argument")
                                              : QStringLiteral("too many arguments"));
    // -o must be given with a non-empty value. It may name SHOW itself, because SHOW is loaded
    // completely before anything is written.
    if (!parser.isSet(output) || parser.value(output).isEmpty())
        return usageError(io, QStringLiteral("-o FILE is required"));
    const auto p = number(parser.value(program), 1, ProgramCount);
    if (!p)
        return usageError(io, QStringLiteral("--program needs a number 1..130"));
    // An unset --effect reads as "", which no entry matches; the isSet test below separates that
    // case from a misspelt name.
    const EffectName *chosen = nullptr;
    for (const EffectName &e : EffectNames)
        if (parser.value(effect) == QLatin1StringView(e.name))
            chosen = &e;
    if (!chosen)
        return usageError(io, parser.isSet(effect)
                                  ? QStringLiteral("unknown effect \"%1\"").arg(parser.value(effect))
                                  : QStringLiteral("--effect NAME is required"));
    // Only one of the two fade flags may be given; this lets the override further down simply use
    // whether --fade is set.
    if (parser.isSet(fadeOn) && parser.isSet(fadeOff))
        return usageError(io, QStringLiteral("--fade and --no-fade together"));

    const QString &path = files.first();
    // The image filled in by the load is passed to Fun_SaveShowFile at the end together with the
    // edited show.
    auto show = std::make_unique<ShowData>();
    DeviceImage image;
    if (const ShowProblem problem = Fun_LoadShowFile(path, *show, image); problem.failed())
        return reportFailure(io, path, english::showProblemText(problem));

    // With --fixtures the list is taken as given, in its order and possibly naming unpatched
    // fixtures. Without it, the list is every patched fixture from 1 to FixtureCount in number
    // order.
    std::vector<int> order;
    if (parser.isSet(fixtures)) {
        const auto given = fixturesOf(parser.value(fixtures));
        if (!given)
            return usageError(io, QStringLiteral("--fixtures takes numbers 1..56 and ranges, e.g. 1-4,8"));
        order = *given;
    } else {
        for (int f = 1; f <= FixtureCount; ++f)
            if (show->isPatched(f))
                order.push_back(f);
    }

    // The effect's defaults are computed first, from the number of fixtures in `order` that
    // patchedFixtures keeps, and every option given below overrides one field of them.
    EffectSettings s = defaultSettings(chosen->kind, int(patchedFixtures(*show, order).size()));
    // An absent option leaves the default and counts as success; a present but invalid value
    // leaves the field unchanged and returns false, which the caller turns into a usage error with
    // that option's range.
    const auto setNumber = [&](const QCommandLineOption &o, int &field, int low, int high) {
        if (!parser.isSet(o))
            return true;
        const auto n = number(parser.value(o), low, high);
        if (n)
            field = *n;
        return n.has_value();
    };
    if (!setNumber(steps, s.stepsPerCycle, 1, EffectSettings::MaxStepsPerCycle))
        return usageError(io, QStringLiteral("--steps needs a number 1..200"));
    if (!setNumber(cycles, s.cycles, 1, EffectSettings::MaxCycles))
        return usageError(io, QStringLiteral("--cycles needs a number 1..200"));
    if (!setNumber(duration, s.duration, EffectSettings::MinDuration, EffectSettings::MaxDuration))
        return usageError(io, QStringLiteral("--duration needs a number 1..250 (tenths of a second)"));
    if (!setNumber(block, s.blockSize, 1, FixtureCount))
        return usageError(io, QStringLiteral("--block needs a number 1..56"));
    if (!setNumber(spread, s.spread, 0, 360))
        return usageError(io, QStringLiteral("--spread needs degrees 0..360"));
    if (!setNumber(density, s.density, 1, 100))
        return usageError(io, QStringLiteral("--density needs a percentage 1..100"));
    // The seed takes the full unsigned 32-bit range with no further bounds; toUInt fails on a
    // negative number, on text and on anything past 4294967295.
    if (parser.isSet(seed)) {
        bool ok = false;
        s.seed = parser.value(seed).trimmed().toUInt(&ok);
        if (!ok)
            return usageError(io, QStringLiteral("--seed needs a whole number 0..4294967295"));
    }
    // The fade default of the effect is kept unless one flag is given; giving both was refused
    // earlier.
    if (parser.isSet(fadeOn) || parser.isSet(fadeOff))
        s.fade = parser.isSet(fadeOn);
    // Always overwritten: without --alternate this is false, whatever defaultSettings chose.
    s.alternate = parser.isSet(alternate);
    if (parser.isSet(direction)) {
        const QString d = parser.value(direction);
        if (d == QLatin1StringView("forward"))
            s.direction = EffectDirection::Forward;
        else if (d == QLatin1StringView("backward"))
            s.direction = EffectDirection::Backward;
        else if (d == QLatin1StringView("bounce"))
            s.direction = EffectDirection::Bounce;
        else
            return usageError(io, QStringLiteral("--direction is forward, backward or bounce"));
    }
    // Built for program *p; CurrentStep is only changed for after:STEP, where the generator
    // inserts behind it.
    EditingContext context{1, Integer(*p), 0, 0};
    if (parser.isSet(place)) {
        const QString where = parser.value(place);
        if (where == QLatin1StringView("replace")) {
            s.placement = EffectPlacement::Replace;
        } else if (where == QLatin1StringView("append")) {
            s.placement = EffectPlacement::Append;
        } else if (where.startsWith(QLatin1StringView("after:"))) {
            // mid(6) drops "after:". The allowed range is 0 up to the program's present step
            // count, so for a program of 12 steps after:0 through after:12 are accepted, and
            // after:12 puts the effect at the end.
            const auto after = number(where.mid(6), 0, show->ProgramStepCount[*p]);
            if (!after)
                return usageError(io, QStringLiteral("--place after:STEP needs a step 0..%1 of program %2")
                                          .arg(show->ProgramStepCount[*p])
                                          .arg(*p));
            s.placement = EffectPlacement::InsertAfterCurrent;
            context.CurrentStep = Integer(*after);
        } else {
            return usageError(io, QStringLiteral("--place is replace, append or after:STEP"));
        }
    }
    // The given list replaces the default colours completely. The count of colours is not checked
    // here: applyEffect reports a wrong count as a Colours settings problem. An empty item, as in
    // "FF0000,", fails colourOf.
    if (parser.isSet(colours)) {
        s.colours.clear();
        for (const QString &text : parser.value(colours).split(u',')) {
            const auto c = colourOf(text);
            if (!c)
                return usageError(io, QStringLiteral("\"%1\" is no colour RRGGBB").arg(text));
            s.colours.push_back(*c);
        }
    }
    if (parser.isSet(background)) {
        const auto c = colourOf(parser.value(background));
        if (!c)
            return usageError(io, QStringLiteral("--background needs a colour RRGGBB"));
        s.background = *c;
    }
    if (parser.isSet(centre)) {
        const auto xy = pairOf(parser.value(centre));
        if (!xy)
            return usageError(io, QStringLiteral("--centre needs X,Y in levels 0..255"));
        // std::tie unpacks the pair into the two settings fields; pairOf has already limited both
        // to 0..255.
        std::tie(s.centreX, s.centreY) = *xy;
    }
    if (parser.isSet(size)) {
        const auto wh = pairOf(parser.value(size));
        if (!wh)
            return usageError(io, QStringLiteral("--size needs W,H in levels 0..255"));
        std::tie(s.sizeX, s.sizeY) = *wh;
    }

    // applyEffect edits the loaded show in memory. On a failure the function returns before the
    // save, so neither SHOW nor OUT is touched.
    const EffectOutcome out = applyEffect(*show, context, order, s);
    if (!out.ok())
        return reportFailure(io, path, problemText(out, *p));
    const QString target = parser.value(output);
    // The show is saved only after the effect has been applied.
    if (const ShowProblem problem = Fun_SaveShowFile(target, *show, image); problem.failed())
        return reportFailure(io, target, english::showProblemText(problem));
    // The written steps run from firstStep to firstStep + needed - 1: firstStep 13 and needed 8
    // print "(13..20)". The total is read after the edit. If this write fails, the exit code is
    // ExitFailed although the show file has already been saved.
    return writeText(io.out, QStringLiteral("program %1: wrote %2 steps (%3..%4), %5 steps in all\n")
                                 .arg(*p)
                                 .arg(out.needed)
                                 .arg(out.firstStep)
                                 .arg(out.firstStep + out.needed - 1)
                                 .arg(show->ProgramStepCount[*p]))
               ? ExitOk
               : ExitFailed;
}

} // namespace tz58::cli

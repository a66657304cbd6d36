//===- canonicalize/Main.cpp - quillex-canonicalize -----------------------===//
//
// Writes the canonical form (RFC 8785) of JSON texts or of JSON Lines, their
// digests, or checks that they are canonical already, or rewrites files in
// place. Reads files, or standard input.
//
//===----------------------------------------------------------------------===//

#include "canonicalize/CanonicalizeCommand.h"
#include "canonicalize/InputReport.h"
#include "canonicalize/Processors.h"

#include "llvm/ADT/STLExtras.h"
#include "llvm/ADT/SmallVector.h"
#include "llvm/ADT/StringRef.h"
#include "llvm/Support/CommandLine.h"
#include "llvm/Support/InitLLVM.h"
#include "llvm/Support/Path.h"
#include "llvm/Support/WithColor.h"
#include "llvm/Support/raw_ostream.h"

#include <cstdlib>
#include <limits>
#include <utility>

using namespace llvm;

static cl::OptionCategory Category("quillex-canonicalize options");

static cl::list<std::string>
    InputPaths(cl::Positional, cl::ZeroOrMore,
               cl::desc("<input files, or - for stdin>"), cl::cat(Category));
static cl::opt<bool>
    Check("check",
          cl::desc("Compare each input with its canonical form (followed by "
                   "one LF or not): status 0 if all are, 1 if any is not, 2 "
                   "for trouble"),
          cl::cat(Category));
static cl::opt<bool>
    Lines("lines",
          cl::desc("JSON Lines: each line is one JSON text; each record's "
                   "canonical text is written followed by LF"),
          cl::cat(Category));
static cl::opt<bool> Recursive(
    "recursive",
    cl::desc("Read each folder given as input for its *.json files (with "
             "--lines *.jsonl and *.ndjson), its folders' too, in name "
             "order; links to folders are not followed"),
    cl::cat(Category));
static cl::alias RecursiveShort("r", cl::desc("Alias for --recursive"),
                                cl::aliasopt(Recursive), cl::cat(Category));
static cl::opt<qxlower::DigestKind> Digest(
    "digest", cl::init(qxlower::DigestKind::None),
    cl::desc("Print the digest of the canonical bytes instead of the bytes: "
             "'HEX  NAME' an input, or 'HEX' a record with --lines"),
    cl::values(clEnumValN(qxlower::DigestKind::Sha256, "sha256", "SHA-256"),
               clEnumValN(qxlower::DigestKind::Sha384, "sha384", "SHA-384"),
               clEnumValN(qxlower::DigestKind::Sha512, "sha512", "SHA-512")),
    cl::cat(Category));
static cl::opt<std::string> VerifyPath(
    "verify", cl::value_desc("sums"),
    cl::desc("Read lines 'HEX  NAME' (as --digest and sha256sum write them; "
             "- for stdin) and check that each file's canonical text has "
             "that digest (of --digest, or of the digest's length)"),
    cl::cat(Category));
static cl::opt<bool>
    VerifyQuiet("quiet",
                cl::desc("With --verify, write no line for a file that "
                         "verifies"),
                cl::cat(Category));
static cl::opt<bool>
    VerifyStatus("status",
                 cl::desc("With --verify, write nothing: the status tells"),
                 cl::cat(Category));
static cl::opt<bool>
    InPlace("i",
            cl::desc("Rewrite each file in place with its canonical form "
                     "(complete, or not at all)"),
            cl::cat(Category));
static cl::opt<std::string>
    OutputPath("o", cl::value_desc("file"),
               cl::desc("Write the output to <file>, complete or not at all"),
               cl::cat(Category));
static cl::opt<bool>
    KeepGoing("keep-going",
              cl::desc("After a refused text or record, go on with the next "
                       "one; the status is still 1"),
              cl::cat(Category));
static cl::opt<std::string> RejectsPath(
    "rejects", cl::value_desc("file"),
    cl::desc("With --lines, write each refused record, as read, to <file> "
             "and go on (implies --keep-going): status 0 when every other "
             "record was written"),
    cl::cat(Category));
static cl::opt<bool>
    Keyed("keyed",
          cl::desc("With --lines --digest, write each record as "
                   "'HEX<TAB>CANONICAL'"),
          cl::cat(Category));
static cl::opt<std::string>
    Label("label", cl::value_desc("name"),
          cl::desc("The name of standard input in error and digest lines"),
          cl::cat(Category));
static cl::opt<unsigned>
    Threads("threads", cl::init(0),
            cl::desc("Threads that canonicalize --lines records, at most "
                     "1024 (default: one a core this process may use); 1 "
                     "also keeps a large document's --digest on one thread"),
            cl::cat(Category));
static cl::opt<bool> SafeIntegers(
    "safe-integers",
    cl::desc("Refuse an integer above 2^53 - 1 in magnitude (a number with "
             "neither fraction nor exponent), whose binary64 value may "
             "differ from it, instead of writing its nearest binary64 value"),
    cl::cat(Category));
static cl::opt<bool> AllowNegativeZero(
    "allow-negative-zero",
    cl::desc("Write negative zero (-0, -0.0, -0e5, ...) as 0, as RFC 8785 "
             "does, instead of refusing it"),
    cl::cat(Category));

// By default nothing is limited but memory: reading and writing take no
// native stack per level, and the working memory is a few bytes a value.
// Each option sets one limit, for untrusted input.
static constexpr uint64_t NoLimit = std::numeric_limits<uint64_t>::max();
static cl::opt<uint64_t> MaxOutputBytes(
    "max-output-bytes", cl::init(NoLimit),
    cl::desc("Largest canonical text, in bytes (default: no limit)"),
    cl::cat(Category));
static cl::opt<uint64_t> MaxDepth(
    "max-depth", cl::init(NoLimit),
    cl::desc("Deepest nesting, the root at depth 1 (default: no limit)"),
    cl::cat(Category));
static cl::opt<uint64_t>
    MaxStructuralWork("max-structural-work", cl::init(NoLimit),
                      cl::desc("Most values in the text (default: no limit)"),
                      cl::cat(Category));
static cl::opt<uint64_t> MaxStringBytes(
    "max-string-bytes", cl::init(NoLimit),
    cl::desc("Longest string or member name, in bytes (default: no limit)"),
    cl::cat(Category));
static cl::opt<uint64_t> MaxTotalStringBytes(
    "max-total-string-bytes", cl::init(NoLimit),
    cl::desc("Most bytes of all strings and member names (default: no limit)"),
    cl::cat(Category));
static cl::opt<uint64_t>
    MaxArrayElements("max-array-elements", cl::init(NoLimit),
                     cl::desc("Most elements of one array (default: no limit)"),
                     cl::cat(Category));
static cl::opt<uint64_t>
    MaxObjectMembers("max-object-members", cl::init(NoLimit),
                     cl::desc("Most members of one object (default: no limit)"),
                     cl::cat(Category));

/// The seven limits: none but those the options give.
static qxlower::CanonicalJsonLimits limitsFromOptions() {
  using Limits = qxlower::CanonicalJsonLimits;
  Limits Given = Limits::unlimited();
  const std::pair<uint64_t Limits::*, const cl::opt<uint64_t> *> Options[] = {
      {&Limits::maxOutputBytes, &MaxOutputBytes},
      {&Limits::maxDepth, &MaxDepth},
      {&Limits::maxStructuralWork, &MaxStructuralWork},
      {&Limits::maxStringBytes, &MaxStringBytes},
      {&Limits::maxTotalStringBytes, &MaxTotalStringBytes},
      {&Limits::maxArrayElements, &MaxArrayElements},
      {&Limits::maxObjectMembers, &MaxObjectMembers}};
  for (const auto &[Field, Option] : Options)
    if (Option->getNumOccurrences() != 0)
      Given.*Field = *Option;
  return Given;
}

/// Whether --check is among the arguments, for the status of a command line
/// that cl::ParseCommandLineOptions refuses before it has set Check.
static bool asksForCheck(int argc, char **argv) {
  return llvm::any_of(llvm::make_range(argv + 1, argv + argc),
                      [](const char *Argument) {
                        StringRef Option = StringRef(Argument).split('=').first;
                        return Option == "--check" || Option == "-check";
                      });
}

/// Whether NO_COLOR asks for no colour: set and not empty.
static bool noColour() {
  const char *Value = std::getenv("NO_COLOR");
  return Value && *Value;
}

/// Writes what cl::ParseCommandLineOptions reported in \p Report, lines that
/// start with "<program>: ", as the tool's own lines: the first an error,
/// the others ("Did you mean ...") notes. (A bad value of an option, cl
/// reports on standard error itself.)
static void reportOptionErrors(StringRef Report, StringRef ProgramName) {
  SmallVector<StringRef, 4> Lines;
  Report.rtrim('\n').split(Lines, '\n', /*MaxSplit=*/-1, /*KeepEmpty=*/false);
  for (size_t Index = 0; Index != Lines.size(); ++Index) {
    StringRef Line = Lines[Index];
    Line.consume_front(ProgramName);
    Line.consume_front(": ");
    (Index == 0 ? qxlower::commandError()
                : WithColor::note(errs(), "quillex-canonicalize", noColour()))
        << Line << '\n';
  }
}

int main(int argc, char **argv) {
  // A closed pipe is left to the system: a process whose SIGPIPE is at its
  // default dies of it, as a Unix filter does; one that ignores it sees
  // the write fail, and reports it.
  InitLLVM X(argc, argv, /*InstallPipeSignalExitHandler=*/false);
  // Every line about the command names it so, whatever its file is called:
  // the option parser's too, which name argv[0].
  SmallVector<const char *, 16> Arguments(argv, argv + argc);
  Arguments[0] = "quillex-canonicalize";
  cl::HideUnrelatedOptions(Category);
  cl::SetVersionPrinter([](raw_ostream &OS) {
    OS << "quillex-canonicalize " QXLOWER_VERSION "\n";
  });
  // A bad option is trouble, as for cmp: status 2 with --check.
  int TroubleStatus = asksForCheck(argc, argv) ? 2 : 1;
  // NO_COLOR turns colour off, unless --color asks for it; the option
  // parser's own lines come before --color is known.
  qxlower::setColourOff(noColour());
  std::string Report;
  raw_string_ostream ReportStream(Report);
  if (!cl::ParseCommandLineOptions(
          argc, Arguments.data(),
          "Writes the canonical form (RFC 8785) of JSON texts (I-JSON, read "
          "strictly)\n",
          &ReportStream)) {
    reportOptionErrors(ReportStream.str(), Arguments[0]);
    return TroubleStatus;
  }
  if (noColour()) {
    auto Colour = cl::getRegisteredOptions().find("color");
    qxlower::setColourOff(Colour == cl::getRegisteredOptions().end() ||
                          Colour->second->getNumOccurrences() == 0);
  }
  qxlower::CanonicalizeRequest Request;
  Request.inputPaths.assign(InputPaths.begin(), InputPaths.end());
  Expected<qxlower::CommandMode> Mode = qxlower::chooseMode(
      {Check, InPlace, Digest != qxlower::DigestKind::None, !OutputPath.empty(),
       VerifyPath.getNumOccurrences() != 0, Lines});
  if (!Mode) {
    qxlower::commandError() << toString(Mode.takeError()) << '\n';
    return TroubleStatus;
  }
  Request.mode = *Mode;
  Request.lines = Lines;
  Request.recursive = Recursive;
  Request.digest = Digest;
  Request.verifyPath = VerifyPath;
  Request.verifyOutput = VerifyStatus  ? qxlower::VerifyOutput::Status
                         : VerifyQuiet ? qxlower::VerifyOutput::Quiet
                                       : qxlower::VerifyOutput::Every;
  Request.outputPath = OutputPath;
  Request.keepGoing = KeepGoing || !RejectsPath.empty();
  Request.rejectsPath = RejectsPath;
  Request.keyed = Keyed;
  Request.label = Label;
  if (Threads > qxlower::MostThreads) {
    qxlower::commandError() << "--threads=" << Threads << " is more than "
                            << qxlower::MostThreads << " threads\n";
    return TroubleStatus;
  }
  // The cores this process may run on (taskset, a container's cpuset or
  // CPU quota), not all the machine has.
  Request.threads = Threads ? Threads : qxlower::usableProcessors();
  Request.options.allowNegativeZero = AllowNegativeZero;
  Request.options.safeIntegers = SafeIntegers;
  Request.limits = limitsFromOptions();
  return qxlower::runCanonicalizeCommand(Request);
}

//===- canonicalize/Main.cpp - quillex-canonicalize -----------------------===//
//
// Writes the canonical form (RFC 8785) of JSON texts or of JSON Lines, their
// digests, or checks that they are canonical already, or rewrites files in
// place. Reads files, or standard input.
//
//===----------------------------------------------------------------------===//

#include "canonicalize/CanonicalizeCommand.h"

#include "llvm/ADT/STLExtras.h"
#include "llvm/ADT/SmallVector.h"
#include "llvm/ADT/StringRef.h"
#include "llvm/Support/CommandLine.h"
#include "llvm/Support/InitLLVM.h"
#include "llvm/Support/Path.h"
#include "llvm/Support/WithColor.h"
#include "llvm/Support/raw_ostream.h"

#include <limits>
#include <thread>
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
static cl::opt<qxlower::DigestKind> Digest(
    "digest", cl::init(qxlower::DigestKind::None),
    cl::desc("Print the digest of the canonical bytes instead of the bytes: "
             "'HEX  NAME' an input, or 'HEX' a record with --lines"),
    cl::values(clEnumValN(qxlower::DigestKind::Sha256, "sha256", "SHA-256"),
               clEnumValN(qxlower::DigestKind::Sha384, "sha384", "SHA-384"),
               clEnumValN(qxlower::DigestKind::Sha512, "sha512", "SHA-512")),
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
static cl::opt<unsigned>
    Threads("threads", cl::init(0),
            cl::desc("Threads that canonicalize --lines records (default: "
                     "one a core); 1 also keeps a large document's "
                     "--digest on one thread"),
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
    (Index == 0 ? WithColor::error(errs(), "quillex-canonicalize")
                : WithColor::note(errs(), "quillex-canonicalize"))
        << Line << '\n';
  }
}

int main(int argc, char **argv) {
  InitLLVM X(argc, argv);
  cl::HideUnrelatedOptions(Category);
  cl::SetVersionPrinter(
      [](raw_ostream &OS) { OS << "quillex-canonicalize " QX_VERSION "\n"; });
  // A bad option is trouble, as for cmp: status 2 with --check.
  int TroubleStatus = asksForCheck(argc, argv) ? 2 : 1;
  std::string Report;
  raw_string_ostream ReportStream(Report);
  if (!cl::ParseCommandLineOptions(
          argc, argv,
          "Writes the canonical form (RFC 8785) of JSON texts (I-JSON, read "
          "strictly)\n",
          &ReportStream)) {
    reportOptionErrors(ReportStream.str(), sys::path::filename(argv[0]));
    return TroubleStatus;
  }
  qxlower::CanonicalizeRequest Request;
  Request.inputPaths.assign(InputPaths.begin(), InputPaths.end());
  Request.check = Check;
  Request.lines = Lines;
  Request.digest = Digest;
  Request.inPlace = InPlace;
  Request.outputPath = OutputPath;
  Request.keepGoing = KeepGoing;
  Request.threads = Threads ? Threads : std::thread::hardware_concurrency();
  Request.options.allowNegativeZero = AllowNegativeZero;
  Request.limits = limitsFromOptions();
  return qxlower::runCanonicalizeCommand(Request);
}

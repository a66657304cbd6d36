//===- canonicalize/Main.cpp - quillex-canonicalize -----------------------===//
//
// Writes the canonical form (RFC 8785) of one JSON text, or checks that a
// text is canonical already. Reads a file, or standard input.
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

using namespace llvm;

static cl::OptionCategory Category("quillex-canonicalize options");

static cl::opt<std::string> InputPath(cl::Positional, cl::init("-"),
                                      cl::desc("<input file, or - for stdin>"),
                                      cl::cat(Category));
static cl::opt<bool>
    Check("check",
          cl::desc("Compare the input with its canonical form: status 0 if "
                   "identical, 1 if not, 2 for trouble"),
          cl::cat(Category));

// The limits default to those of the quillex opcode catalog.
static cl::opt<uint64_t>
    MaxOutputBytes("max-output-bytes", cl::init(1048576),
                   cl::desc("Largest canonical text, in bytes"),
                   cl::cat(Category));
static cl::opt<uint64_t>
    MaxDepth("max-depth", cl::init(64),
             cl::desc("Deepest nesting, the root at depth 1 (at most 4096)"),
             cl::cat(Category));
static cl::opt<uint64_t> MaxStructuralWork("max-structural-work",
                                           cl::init(100000),
                                           cl::desc("Most values in the text"),
                                           cl::cat(Category));
static cl::opt<uint64_t>
    MaxStringBytes("max-string-bytes", cl::init(262144),
                   cl::desc("Longest string or member name, in bytes"),
                   cl::cat(Category));
static cl::opt<uint64_t>
    MaxTotalStringBytes("max-total-string-bytes", cl::init(1048576),
                        cl::desc("Most bytes of all strings and member names"),
                        cl::cat(Category));
static cl::opt<uint64_t>
    MaxArrayElements("max-array-elements", cl::init(65536),
                     cl::desc("Most elements of one array"), cl::cat(Category));
static cl::opt<uint64_t>
    MaxObjectMembers("max-object-members", cl::init(4096),
                     cl::desc("Most members of one object"), cl::cat(Category));

/// The writing pass and the tree's destruction recurse once per level.
constexpr uint64_t DeepestNesting = 4096;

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
          "Writes the canonical form (RFC 8785) of one JSON text (I-JSON, "
          "read strictly)\n",
          &ReportStream)) {
    reportOptionErrors(ReportStream.str(), sys::path::filename(argv[0]));
    return TroubleStatus;
  }
  if (MaxDepth > DeepestNesting) {
    WithColor::error(errs(), "quillex-canonicalize")
        << "--max-depth may be at most " << DeepestNesting << '\n';
    return TroubleStatus;
  }
  return qxlower::runCanonicalizeCommand(
      {InputPath,
       Check,
       {MaxOutputBytes, MaxDepth, MaxStructuralWork, MaxStringBytes,
        MaxTotalStringBytes, MaxArrayElements, MaxObjectMembers}});
}

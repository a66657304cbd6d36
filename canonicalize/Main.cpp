//===- canonicalize/Main.cpp - quillex-canonicalize -----------------------===//
//
// Writes the canonical form (RFC 8785) of one JSON text, or checks that a
// text is canonical already. Reads a file, or standard input.
//
//===----------------------------------------------------------------------===//

#include "canonicalize/CanonicalizeCommand.h"

#include "llvm/Support/CommandLine.h"
#include "llvm/Support/raw_ostream.h"

#include <limits>

using namespace llvm;

static cl::OptionCategory Category("quillex-canonicalize options");

static cl::opt<std::string> InputPath(cl::Positional, cl::init("-"),
                                      cl::desc("<input file, or - for stdin>"),
                                      cl::cat(Category));
static cl::opt<bool>
    Check("check",
          cl::desc("Compare the input with its canonical form: status 0 if "
                   "identical, 1 if not"),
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

int main(int argc, char **argv) {
  cl::HideUnrelatedOptions(Category);
  cl::SetVersionPrinter(
      [](raw_ostream &OS) { OS << "quillex-canonicalize " QX_VERSION "\n"; });
  cl::ParseCommandLineOptions(
      argc, argv,
      "Writes the canonical form (RFC 8785) of one JSON text (I-JSON, read "
      "strictly)\n");
  return qxlower::runCanonicalizeCommand(
      {InputPath,
       Check,
       {MaxOutputBytes, MaxDepth, MaxStructuralWork, MaxStringBytes,
        MaxTotalStringBytes, MaxArrayElements, MaxObjectMembers}});
}

//===- canonicalize/CanonicalizeCommand.cpp - quillex-canonicalize --------===//

#include "canonicalize/CanonicalizeCommand.h"

#include "canonicalize/AtomicFile.h"
#include "canonicalize/ConcurrentDigest.h"
#include "canonicalize/InputFile.h"
#include "canonicalize/InputReport.h"
#include "canonicalize/LinePipeline.h"
#include "canonicalize/SameFile.h"

#include "canonical_json/JsonTextCanonicalizer.h"

#include "llvm/Support/FileSystem.h"
#include "llvm/Support/MemoryBuffer.h"
#include "llvm/Support/Program.h"
#include "llvm/Support/raw_ostream.h"

#include <algorithm>
#include <optional>

using namespace llvm;
using namespace qxlower;

/// Whether \p Text counts as canonical for --check: the canonical text, or
/// the canonical text followed by one LF, as a text file ends.
static bool isCanonicalFile(StringRef Text, StringRef Canonical) {
  return Text.consume_front(Canonical) && (Text.empty() || Text == "\n");
}

/// A document from 1 MiB on has its digest taken while it is written, 256
/// KiB at a time: below that, starting the digest's thread and waking it
/// cost more than they save.
static constexpr size_t FollowFrom = size_t(1) << 20;
static constexpr size_t FollowStep = size_t(256) << 10;

namespace {

/// One run of the command: its inputs in order, and what went wrong.
class CommandRun {
public:
  explicit CommandRun(const CanonicalizeRequest &Request)
      : request(Request), texts(Request.limits, Request.options) {
    if (Request.digest != DigestKind::None)
      digester = std::make_unique<Digester>(Request.digest);
  }

  int run();

private:
  /// Handles one input; false stops the run.
  bool runInput(StringRef Path, raw_fd_ostream *Out);
  bool runDocument(StringRef Path, raw_fd_ostream *Out);
  bool runLines(StringRef Path, raw_fd_ostream *Out);
  /// The canonical text of a document, its digest taken meanwhile where
  /// followsWriting says so.
  Expected<StringRef> canonicalizeDocument(StringRef Text);
  /// Whether the digest of the document \p Text is taken on a thread of
  /// its own while its canonical text is written: for a large document,
  /// unless one thread is asked for.
  bool followsWriting(StringRef Text) const {
    return digester && request.threads != 1 && Text.size() >= FollowFrom;
  }
  /// Reports a failed write to standard output; false when there was one.
  bool checkStandardOutput(raw_fd_ostream &Out);
  /// Reports a refused text and says whether the run goes on.
  bool refuse(StringRef Path, const InputFault &Fault);
  /// Reports an unreadable input and says whether the run goes on.
  bool unreadable(StringRef Path, std::error_code EC);
  /// Whether a refused or unreadable input stops the run: when it writes
  /// one output and --keep-going is not given.
  bool stopsOnFailure() const {
    return !request.check && !request.inPlace && !request.keepGoing;
  }

  const CanonicalizeRequest &request;
  JsonTextCanonicalizer texts;
  std::unique_ptr<Digester> digester;
  /// Takes a large document's digest while it is written.
  std::unique_ptr<ConcurrentDigest> follower;
  std::unique_ptr<LinePipeline> lines;
  /// The regular file written to (standard output's, or -o's), if any.
  std::optional<sys::fs::UniqueID> outputIdentity;
  /// Set for a refused or unreadable input or a failed write.
  bool failed = false;
  /// Set under check for an input that is not canonical.
  bool different = false;
};

} // namespace

bool CommandRun::checkStandardOutput(raw_fd_ostream &Out) {
  if (&Out != &outs())
    return true;
  Out.flush();
  if (!Out.has_error())
    return true;
  commandError() << "cannot write standard output: " << Out.error().message()
                 << '\n';
  Out.clear_error();
  failed = true;
  return false;
}

bool CommandRun::refuse(StringRef Path, const InputFault &Fault) {
  failed = true;
  reportFault(messageName(Path), Fault);
  return !stopsOnFailure();
}

bool CommandRun::unreadable(StringRef Path, std::error_code EC) {
  failed = true;
  commandError() << "cannot read " << messageName(Path) << ": " << EC.message()
                 << '\n';
  return !stopsOnFailure();
}

Expected<StringRef> CommandRun::canonicalizeDocument(StringRef Text) {
  if (!followsWriting(Text))
    return texts.canonicalize(Text);
  if (!follower)
    follower = std::make_unique<ConcurrentDigest>(request.digest);
  return texts.canonicalize(
      Text, [&](StringRef Written) { follower->written(Written); }, FollowStep);
}

bool CommandRun::runDocument(StringRef Path, raw_fd_ostream *Out) {
  // Read as bytes, and not mapped: a file cut short meanwhile is an error.
  ErrorOr<std::unique_ptr<MemoryBuffer>> Input = readInput(Path);
  if (!Input)
    return unreadable(Path, Input.getError());
  StringRef Text = (*Input)->getBuffer();
  Expected<StringRef> Canonical = canonicalizeDocument(Text);
  if (!Canonical)
    return refuse(Path, describeFault(Canonical.takeError()));

  if (request.check) {
    if (isCanonicalFile(Text, *Canonical))
      return true;
    different = true;
    std::string Expected = (*Canonical + "\n").str();
    reportDifference(messageName(Path),
                     "first difference at byte " +
                         Twine(firstDifference(Text, Expected)));
    return true;
  }
  if (request.inPlace) {
    // A file that --check accepts is left as it is, its time too.
    if (isCanonicalFile(Text, *Canonical))
      return true;
    Expected<AtomicFile> File = AtomicFile::create(Path);
    if (File)
      File->stream() << *Canonical;
    if (Error Err = File ? File->commit() : File.takeError()) {
      commandError() << toString(std::move(Err)) << '\n';
      failed = true;
    }
    return true;
  }
  if (digester) {
    std::string Line;
    if (followsWriting(Text))
      follower->appendFinalHex(Line);
    else
      digester->appendHex(*Canonical, Line);
    *Out << digestLine(Line, Path);
  } else {
    *Out << *Canonical;
    // Several texts are told apart by an LF after each.
    if (request.inputPaths.size() > 1)
      *Out << '\n';
  }
  return checkStandardOutput(*Out);
}

bool CommandRun::runLines(StringRef Path, raw_fd_ostream *Out) {
  sys::fs::file_t Input;
  bool IsStdin = Path == "-";
  if (IsStdin) {
    sys::ChangeStdinToBinary();
    Input = sys::fs::getStdinHandle();
  } else {
    Expected<sys::fs::file_t> File = sys::fs::openNativeFileForRead(Path);
    if (!File)
      return unreadable(Path, errorToErrorCode(File.takeError()));
    Input = *File;
  }
  std::optional<AtomicFile> Rewrite;
  if (request.inPlace) {
    Expected<AtomicFile> File = AtomicFile::create(Path);
    if (!File) {
      commandError() << toString(File.takeError()) << '\n';
      failed = true;
      sys::fs::closeFile(Input);
      return true;
    }
    Rewrite.emplace(std::move(*File));
    Out = &Rewrite->stream();
  }

  bool Refused = false;
  bool WriteFailed = false;
  // A file that --lines --check accepts is written exactly as it is, and
  // so, under -i, left as it is.
  bool Unchanged = true;
  auto OnBatch = [&](LineBatch &Batch) {
    // The output up to each refused record goes before its error line.
    size_t Written = 0;
    auto WriteUpTo = [&](size_t End) {
      if (Out)
        Out->write(Batch.output.data() + Written, End - Written);
      Written = End;
    };
    if (Rewrite)
      Unchanged = Unchanged && StringRef(Batch.output) == Batch.inputText();
    for (const LineReport &Report : Batch.reports) {
      if (!Report.refused) {
        different = true;
        reportDifference(messageName(Path) + ":" + Twine(Report.fault.line),
                         Report.fault.message);
        continue;
      }
      // What came before a refused record is out before its line.
      WriteUpTo(Report.outputBefore);
      if (Out && !checkStandardOutput(*Out)) {
        WriteFailed = true;
        return false;
      }
      Refused = true;
      failed = true;
      reportFault(messageName(Path), Report.fault);
    }
    WriteUpTo(Batch.output.size());
    if (Out && !checkStandardOutput(*Out)) {
      WriteFailed = true;
      return false;
    }
    return true;
  };
  Expected<bool> Finished = lines->run(Input, !IsStdin, OnBatch);
  if (!IsStdin)
    sys::fs::closeFile(Input);
  if (!Finished) {
    unreadable(Path, errorToErrorCode(Finished.takeError()));
    // A file half read is not rewritten.
    return !stopsOnFailure();
  }
  if (WriteFailed)
    return false;
  if (Rewrite && !Refused && !Unchanged)
    if (Error Err = Rewrite->commit()) {
      commandError() << toString(std::move(Err)) << '\n';
      failed = true;
    }
  return *Finished || !stopsOnFailure();
}

bool CommandRun::runInput(StringRef Path, raw_fd_ostream *Out) {
  // An input that is also the output would feed on itself: refused, as cat
  // refuses it.
  if (outputIdentity && fileIdentity(Path) == outputIdentity) {
    failed = true;
    commandError() << messageName(Path) << ": input file is output file\n";
    return !stopsOnFailure();
  }
  return request.lines ? runLines(Path, Out) : runDocument(Path, Out);
}

/// Why the options of \p Request do not go together, or "".
static StringRef conflict(const CanonicalizeRequest &Request) {
  bool Digest = Request.digest != DigestKind::None;
  bool Output = !Request.outputPath.empty();
  if (Request.inPlace && (Request.check || Digest || Output))
    return "-i cannot be combined with --check, --digest or -o";
  if (Request.check && (Digest || Output))
    return "--check cannot be combined with --digest or -o";
  if (Request.inPlace &&
      llvm::any_of(Request.inputPaths,
                   [](const std::string &Path) { return Path == "-"; }))
    return "-i rewrites files: standard input cannot be rewritten in place";
  if (Request.inPlace && Request.inputPaths.empty())
    return "-i needs the files to rewrite";
  return "";
}

int CommandRun::run() {
  // With --check, as for cmp: 1 means "different", so trouble is 2.
  const int TroubleStatus = request.check ? 2 : 1;
  StringRef Conflict = conflict(request);
  if (!Conflict.empty()) {
    commandError() << Conflict << '\n';
    return TroubleStatus;
  }
  if (request.lines)
    lines = std::make_unique<LinePipeline>(
        LineSettings{request.limits, request.options, request.digest,
                     request.check, request.keepGoing},
        request.threads);

  std::optional<AtomicFile> Output;
  raw_fd_ostream *Out = nullptr;
  if (!request.outputPath.empty()) {
    Expected<AtomicFile> File = AtomicFile::create(request.outputPath);
    if (!File) {
      commandError() << toString(File.takeError()) << '\n';
      return 1;
    }
    Output.emplace(std::move(*File));
    Out = &Output->stream();
    // -o onto one of the inputs is no loop: the output goes to a file of
    // its own, renamed over the input once complete, as sort -o does.
  } else if (!request.check && !request.inPlace) {
    Out = &outs();
    outputIdentity = standardOutputIdentity();
  }

  std::vector<std::string> Paths = request.inputPaths;
  if (Paths.empty())
    Paths.push_back("-");
  bool Completed = true;
  for (const std::string &Path : Paths)
    if (!runInput(Path, Out)) {
      Completed = false;
      break;
    }
  // -o is written whole: not when the run stopped at a refused text.
  if (Output && Completed)
    if (Error Err = Output->commit()) {
      commandError() << toString(std::move(Err)) << '\n';
      failed = true;
    }
  if (failed)
    return TroubleStatus;
  return different ? 1 : 0;
}

int qxlower::runCanonicalizeCommand(const CanonicalizeRequest &Request) {
  return CommandRun(Request).run();
}

//===- canonicalize/CanonicalizeCommand.cpp - quillex-canonicalize --------===//

#include "canonicalize/CanonicalizeCommand.h"

#include "canonicalize/AtomicFile.h"
#include "canonicalize/ConcurrentDigest.h"
#include "canonicalize/DigestList.h"
#include "canonicalize/InputFile.h"
#include "canonicalize/InputReport.h"
#include "canonicalize/LinePipeline.h"
#include "canonicalize/SameFile.h"

#include "canonical_json/JsonTextCanonicalizer.h"

#include "llvm/Support/FileSystem.h"
#include "llvm/Support/MemoryBuffer.h"
#include "llvm/Support/Path.h"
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

/// Whether \p Fault is text after the value that starts a line of its own,
/// as the next record of JSON Lines does.
static bool startsAnotherLine(StringRef Text, const InputFault &Fault) {
  if (Fault.kind != FaultKind::UnexpectedTextAfterValue || Fault.line < 2 ||
      Fault.column == 0)
    return false;
  // The fault's offset: its column (in bytes) on its line.
  size_t LineStart = 0;
  for (uint64_t Line = 1; Line != Fault.line; ++Line) {
    LineStart = Text.find('\n', LineStart);
    if (LineStart == StringRef::npos)
      return false;
    ++LineStart;
  }
  StringRef Before = Text.take_front(LineStart + Fault.column - 1);
  StringRef Trimmed = Before.rtrim(" \t\r");
  return !Trimmed.empty() && Trimmed.back() == '\n';
}

/// A document from 1 MiB on has its digest taken while it is written, 256
/// KiB at a time: below that, starting the digest's thread and waking it
/// cost more than they save.
static constexpr size_t FollowFrom = size_t(1) << 20;
static constexpr size_t FollowStep = size_t(256) << 10;

namespace {

/// An input of the run: a file given or found in a folder, or a folder
/// that could not be read.
struct InputEntry {
  std::string path;
  std::error_code failure;
};

/// One run of the command: its inputs in order, and what went wrong.
class CommandRun {
public:
  explicit CommandRun(const CanonicalizeRequest &Request)
      : request(Request), texts(Request.limits, Request.options) {
    if (Request.mode == CommandMode::Digest)
      digester = std::make_unique<Digester>(Request.digest);
  }

  int run();
  /// The run of CommandMode::Verify.
  int runVerify();

private:
  /// Handles one input; false stops the run.
  bool runInput(StringRef Path, raw_fd_ostream *Out);
  /// Opens --rejects's file, unless it is one of \p Inputs or the output;
  /// false, with the error written, when it cannot be.
  bool openRejects(ArrayRef<InputEntry> Inputs);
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
  /// The name of the input \p Path in messages.
  std::string nameOf(StringRef Path) const {
    if (Path == "-" && !request.label.empty())
      return request.label;
    return messageName(Path).str();
  }
  /// Reports a refused text and says whether the run goes on.
  bool refuse(StringRef Path, const InputFault &Fault);
  /// Reports \p Message (or \p Err), a failure of the command's own, and
  /// marks the run failed.
  void fail(const Twine &Message);
  void fail(Error Err) { fail(toString(std::move(Err))); }
  /// Reports an unreadable input and says whether the run goes on.
  bool unreadable(StringRef Path, std::error_code EC);
  /// Whether a refused or unreadable input stops the run: when it writes
  /// one output and --keep-going is not given.
  bool stopsOnFailure() const {
    return request.mode != CommandMode::Check &&
           request.mode != CommandMode::InPlace && !request.keepGoing;
  }

  const CanonicalizeRequest &request;
  JsonTextCanonicalizer texts;
  std::unique_ptr<Digester> digester;
  /// Takes a large document's digest while it is written.
  std::unique_ptr<ConcurrentDigest> follower;
  std::unique_ptr<LinePipeline> lines;
  /// Under --rejects, where refused records go.
  std::unique_ptr<raw_fd_ostream> rejects;
  /// Under Verify, a digester of each kind listed, made when first needed.
  std::unique_ptr<Digester> verifiers[4];
  /// The regular file written to (standard output's, or -o's), if any.
  std::optional<sys::fs::UniqueID> outputIdentity;
  /// Set for a refused or unreadable input or a failed write.
  bool failed = false;
  /// Set under check for an input that is not canonical.
  bool different = false;
  /// Several texts are written, each followed by LF: several inputs, or a
  /// folder's.
  bool severalTexts = false;
};

} // namespace

bool CommandRun::checkStandardOutput(raw_fd_ostream &Out) {
  if (&Out != &outs())
    return true;
  Out.flush();
  if (!Out.has_error())
    return true;
  fail("cannot write standard output: " + Out.error().message());
  Out.clear_error();
  return false;
}

bool CommandRun::refuse(StringRef Path, const InputFault &Fault) {
  failed = true;
  reportFault(nameOf(Path), Fault);
  return !stopsOnFailure();
}

void CommandRun::fail(const Twine &Message) {
  commandError() << Message << '\n';
  failed = true;
}

bool CommandRun::unreadable(StringRef Path, std::error_code EC) {
  fail("cannot read " + nameOf(Path) + ": " + EC.message());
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
  if (!Canonical) {
    InputFault Fault = describeFault(Canonical.takeError());
    bool GoOn = refuse(Path, Fault);
    if (startsAnotherLine(Text, Fault))
      reportNote(nameOf(Path), Fault,
                 "the text after the value starts a new line: --lines reads "
                 "one JSON text a line");
    return GoOn;
  }

  if (request.mode == CommandMode::Check) {
    if (isCanonicalFile(Text, *Canonical))
      return true;
    different = true;
    std::string Expected = (*Canonical + "\n").str();
    reportDifference(nameOf(Path),
                     "first difference at byte " +
                         Twine(firstDifference(Text, Expected) + 1));
    return true;
  }
  if (request.mode == CommandMode::InPlace) {
    // A file that --check accepts is left as it is, its time too.
    if (isCanonicalFile(Text, *Canonical))
      return true;
    Expected<AtomicFile> File = AtomicFile::create(Path);
    if (File)
      File->stream() << *Canonical;
    if (Error Err = File ? File->commit() : File.takeError())
      fail(std::move(Err));
    return true;
  }
  if (digester) {
    std::string Line;
    if (followsWriting(Text))
      follower->appendFinalHex(Line);
    else
      digester->appendHex(*Canonical, Line);
    *Out << digestLine(Line, Path == "-" && !request.label.empty()
                                 ? StringRef(request.label)
                                 : Path);
  } else {
    *Out << *Canonical;
    // Several texts are told apart by an LF after each.
    if (severalTexts)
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
  if (request.mode == CommandMode::InPlace) {
    Expected<AtomicFile> File = AtomicFile::create(Path);
    if (!File) {
      fail(File.takeError());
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
    if (rejects)
      rejects->write(Batch.rejects.data(), Batch.rejects.size());
    if (Rewrite)
      Unchanged = Unchanged && Batch.outputText() == Batch.inputText();
    for (const LineReport &Report : Batch.reports) {
      if (!Report.refused) {
        different = true;
        reportDifference(nameOf(Path) + ":" + Twine(Report.fault.line),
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
      // A record kept in the rejects file is not lost.
      failed = failed || !rejects;
      reportFault(nameOf(Path), Report.fault);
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
    if (Error Err = Rewrite->commit())
      fail(std::move(Err));
  return *Finished || !stopsOnFailure();
}

bool CommandRun::runInput(StringRef Path, raw_fd_ostream *Out) {
  // An input that is also the output would feed on itself: refused, as cat
  // refuses it.
  if (outputIdentity && fileIdentity(Path) == outputIdentity) {
    fail(nameOf(Path) + ": input file is output file");
    return !stopsOnFailure();
  }
  return request.lines ? runLines(Path, Out) : runDocument(Path, Out);
}

bool CommandRun::openRejects(ArrayRef<InputEntry> Inputs) {
  // Opening the rejects file empties it: not when it is one of the inputs
  // or standard output, whose bytes would be lost.
  std::optional<sys::fs::UniqueID> Before = fileIdentity(request.rejectsPath);
  if (Before) {
    for (const InputEntry &Input : Inputs)
      if (fileIdentity(Input.path) == Before) {
        fail(nameOf(Input.path) + ": input file is output file");
        return false;
      }
    if (Before == outputIdentity) {
      fail(request.rejectsPath + ": rejects file is output file");
      return false;
    }
  }
  std::error_code EC;
  rejects = std::make_unique<raw_fd_ostream>(request.rejectsPath, EC);
  if (EC) {
    fail("cannot write " + request.rejectsPath + ": " + EC.message());
    return false;
  }
  // Nor -o's file, which would replace the rejects once complete; it may
  // name the rejects file only now that the file is there.
  if (!request.outputPath.empty()) {
    std::optional<sys::fs::UniqueID> Identity =
        Before ? Before : fileIdentity(request.rejectsPath);
    if (Identity && fileIdentity(request.outputPath) == Identity) {
      rejects.reset();
      if (!Before)
        sys::fs::remove(request.rejectsPath);
      fail(request.rejectsPath + ": rejects file is output file");
      return false;
    }
  }
  return true;
}

Expected<CommandMode> qxlower::chooseMode(const ModeOptions &Options) {
  auto Refuse = [](const char *Why) {
    return createStringError(std::errc::invalid_argument, Why);
  };
  if (Options.verify && (Options.check || Options.inPlace || Options.output))
    return Refuse("--verify cannot be combined with --check, -i or -o");
  if (Options.verify && Options.lines)
    return Refuse("--verify cannot be combined with --lines: it verifies "
                  "files listed with their digests");
  if (Options.verify)
    return CommandMode::Verify;
  if (Options.inPlace && (Options.check || Options.digest || Options.output))
    return Refuse("-i cannot be combined with --check, --digest or -o");
  if (Options.check && (Options.digest || Options.output))
    return Refuse("--check cannot be combined with --digest or -o");
  if (Options.inPlace)
    return CommandMode::InPlace;
  if (Options.check)
    return CommandMode::Check;
  return Options.digest ? CommandMode::Digest : CommandMode::Write;
}

/// Why the inputs of \p Request do not suit its mode, or "".
static StringRef unsuitedInputs(const CanonicalizeRequest &Request) {
  if (!Request.rejectsPath.empty() && !Request.lines)
    return "--rejects needs --lines";
  if (!Request.rejectsPath.empty() && Request.mode != CommandMode::Write &&
      Request.mode != CommandMode::Digest)
    return "--rejects cannot be combined with --check or -i";
  if (Request.keyed && (!Request.lines || Request.mode != CommandMode::Digest))
    return "--keyed needs --lines and --digest";
  if (Request.mode == CommandMode::Verify && !Request.inputPaths.empty())
    return "--verify takes no input files: it reads their names from its "
           "list";
  if (Request.mode != CommandMode::InPlace)
    return "";
  if (llvm::any_of(Request.inputPaths,
                   [](const std::string &Path) { return Path == "-"; }))
    return "-i rewrites files: standard input cannot be rewritten in place";
  if (Request.inputPaths.empty())
    return "-i needs the files to rewrite";
  return "";
}

/// Whether \p Name is one that -r takes in a folder: *.json, or with
/// \p Lines *.jsonl and *.ndjson.
static bool takesName(StringRef Name, bool Lines) {
  // take_back, not endswith: LLVM 19 renamed endswith, and LLVM 14 has only
  // that name.
  if (Lines)
    return Name.take_back(6) == ".jsonl" || Name.take_back(7) == ".ndjson";
  return Name.take_back(5) == ".json";
}

/// Appends to \p Inputs the files under \p Folder that -r takes, in name
/// order, each folder's in place of it; links to folders are not followed,
/// as grep -r does not follow them.
static void walkFolder(StringRef Folder, bool Lines,
                       std::vector<InputEntry> &Inputs) {
  struct Entry {
    std::string path;
    std::string name;
    bool folder;
  };
  std::vector<Entry> Entries;
  std::error_code EC;
  for (sys::fs::directory_iterator It(Folder, EC, /*FollowSymlinks=*/false),
       End;
       It != End && !EC; It.increment(EC)) {
    std::string Path = It->path();
    StringRef Name = sys::path::filename(Path);
    sys::fs::file_type Type = It->type();
    if (Type == sys::fs::file_type::type_unknown) {
      sys::fs::file_status Status;
      if (!sys::fs::status(Path, Status, /*Follow=*/false))
        Type = Status.type();
    }
    if (Type == sys::fs::file_type::directory_file) {
      Entries.push_back({Path, Name.str(), true});
      continue;
    }
    // A link to a file counts as the file; a link to a folder is left.
    if (Type == sys::fs::file_type::symlink_file &&
        !sys::fs::is_regular_file(Path))
      continue;
    if (takesName(Name, Lines))
      Entries.push_back({Path, Name.str(), false});
  }
  if (EC) {
    Inputs.push_back({Folder.str(), EC});
    return;
  }
  llvm::sort(Entries,
             [](const Entry &A, const Entry &B) { return A.name < B.name; });
  for (const Entry &E : Entries) {
    if (E.folder)
      walkFolder(E.path, Lines, Inputs);
    else
      Inputs.push_back({E.path, {}});
  }
}

int CommandRun::run() {
  // With --check, as for cmp: 1 means "different", so trouble is 2.
  const int TroubleStatus = request.mode == CommandMode::Check ? 2 : 1;
  StringRef Unsuited = unsuitedInputs(request);
  if (!Unsuited.empty()) {
    commandError() << Unsuited << '\n';
    return TroubleStatus;
  }
  if (request.mode == CommandMode::Verify)
    return runVerify();
  if (request.lines)
    lines = std::make_unique<LinePipeline>(
        LineSettings{request.limits, request.options,
                     request.mode == CommandMode::Digest ? request.digest
                                                         : DigestKind::None,
                     request.mode == CommandMode::Check, request.keepGoing,
                     request.keyed, !request.rejectsPath.empty()},
        request.threads);

  std::optional<AtomicFile> Output;
  raw_fd_ostream *Out = nullptr;
  if (!request.outputPath.empty()) {
    Expected<AtomicFile> File = AtomicFile::create(request.outputPath);
    if (!File) {
      fail(File.takeError());
      return 1;
    }
    Output.emplace(std::move(*File));
    Out = &Output->stream();
    // -o onto one of the inputs is no loop: the output goes to a file of
    // its own, renamed over the input once complete, as sort -o does.
  } else if (request.mode == CommandMode::Write ||
             request.mode == CommandMode::Digest) {
    Out = &outs();
    outputIdentity = standardOutputIdentity();
  }

  std::vector<std::string> Given = request.inputPaths;
  // -r without an operand walks the working folder, as grep -r does.
  if (Given.empty())
    Given.push_back(request.recursive ? "." : "-");
  std::vector<InputEntry> Inputs;
  for (const std::string &Path : Given) {
    sys::fs::file_status Status;
    if (request.recursive && Path != "-" && !sys::fs::status(Path, Status) &&
        Status.type() == sys::fs::file_type::directory_file) {
      severalTexts = true;
      walkFolder(Path, request.lines, Inputs);
      continue;
    }
    Inputs.push_back({Path, {}});
  }
  severalTexts = severalTexts || Inputs.size() > 1;

  if (!request.rejectsPath.empty() && !openRejects(Inputs))
    return 1;
  bool Completed = true;
  for (const InputEntry &Input : Inputs)
    if (Input.failure ? !unreadable(Input.path, Input.failure)
                      : !runInput(Input.path, Out)) {
      Completed = false;
      break;
    }
  // -o is written whole: not when the run stopped at a refused text.
  if (Output && Completed)
    if (Error Err = Output->commit())
      fail(std::move(Err));
  if (rejects) {
    rejects->close();
    if (rejects->has_error()) {
      fail("cannot write " + request.rejectsPath + ": " +
           rejects->error().message());
      rejects->clear_error();
    }
  }
  if (failed)
    return TroubleStatus;
  return different ? 1 : 0;
}

namespace {
/// What became of one file a digest list names.
enum class Verdict { Verified, Different, Unreadable, Refused };
} // namespace

/// "1 line is" or "N lines are": \p One, or \p Many with the count before.
static std::string counted(uint64_t Count, StringRef One, StringRef Many) {
  return std::to_string(Count) + " " + (Count == 1 ? One : Many).str();
}

int CommandRun::runVerify() {
  StringRef ListPath = request.verifyPath;
  ErrorOr<std::unique_ptr<MemoryBuffer>> List = readInput(ListPath);
  if (!List) {
    fail("cannot read " + messageName(ListPath) + ": " +
         List.getError().message());
    return 1;
  }
  raw_fd_ostream &Out = outs();
  bool Quiet = request.verifyOutput != VerifyOutput::Every;
  bool Silent = request.verifyOutput == VerifyOutput::Status;
  uint64_t Entries = 0, Malformed = 0;
  uint64_t Counts[4] = {};
  // Lines on standard error come after the lines before them on standard
  // output.
  auto Flush = [&] { Out.flush(); };
  auto Verify = [&](const DigestListEntry &Entry) {
    ErrorOr<std::unique_ptr<MemoryBuffer>> Input = readInput(Entry.name);
    if (!Input) {
      Flush();
      fail("cannot read " + messageName(Entry.name) + ": " +
           Input.getError().message());
      return Verdict::Unreadable;
    }
    Expected<StringRef> Canonical = texts.canonicalize((*Input)->getBuffer());
    if (!Canonical) {
      Flush();
      reportFault(messageName(Entry.name),
                  describeFault(Canonical.takeError()));
      return Verdict::Refused;
    }
    std::unique_ptr<Digester> &Digests = verifiers[size_t(Entry.kind)];
    if (!Digests)
      Digests = std::make_unique<Digester>(Entry.kind);
    std::string Hex;
    Digests->appendHex(*Canonical, Hex);
    return Hex == Entry.hex ? Verdict::Verified : Verdict::Different;
  };
  StringRef Rest = (*List)->getBuffer();
  DigestListEntry Entry;
  DigestListReader Reader(request.digest);
  while (!Rest.empty()) {
    StringRef Line;
    std::tie(Line, Rest) = Rest.split('\n');
    DigestListLine Kind = Reader.read(Line, Entry);
    if (Kind == DigestListLine::Skipped)
      continue;
    if (Kind == DigestListLine::Malformed) {
      ++Malformed;
      continue;
    }
    ++Entries;
    Verdict Result = Verify(Entry);
    ++Counts[size_t(Result)];
    if (Silent || (Quiet && Result == Verdict::Verified))
      continue;
    static const char *const Said[] = {"OK", "FAILED", "FAILED open or read",
                                       "FAILED not I-JSON"};
    Out << listedName(Entry.name) << ": " << Said[size_t(Result)] << '\n';
  }
  Flush();
  if (Entries == 0) {
    fail(messageName(ListPath) +
         ": no properly formatted checksum lines found");
    return 1;
  }
  if (!Silent) {
    auto Warn = [&](uint64_t Count, StringRef One, StringRef Many) {
      if (Count)
        errs() << "quillex-canonicalize: WARNING: " << counted(Count, One, Many)
               << '\n';
    };
    Warn(Malformed, "line is improperly formatted",
         "lines are improperly formatted");
    Warn(Counts[size_t(Verdict::Unreadable)], "listed file could not be read",
         "listed files could not be read");
    Warn(Counts[size_t(Verdict::Refused)], "listed file is not I-JSON",
         "listed files are not I-JSON");
    Warn(Counts[size_t(Verdict::Different)], "computed checksum did NOT match",
         "computed checksums did NOT match");
  }
  if (!checkStandardOutput(Out))
    return 1;
  return Counts[size_t(Verdict::Verified)] == Entries ? 0 : 1;
}

int qxlower::runCanonicalizeCommand(const CanonicalizeRequest &Request) {
  return CommandRun(Request).run();
}
